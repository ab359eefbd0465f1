#pragma once

// Cases that play many whole races on the shipped content, because the content is their point,
// run once: alone, in the release suite. The sanitizer suite passes them over (its soak plays
// thirty races under the sanitizers already, and the same races at a tenth of the speed would eat
// its time), and so do the whole-binary runs, which look for what one case leaves to the next.

#include <cstdlib>

#include <gtest/gtest.h>

namespace tavrin::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderSanitizers = true;
#else
inline constexpr bool kUnderSanitizers = false;
#endif
#else
inline constexpr bool kUnderSanitizers = false;
#endif

// Set by ctest on every <binary>.whole run.
inline bool InWholeBinaryRun() {
    return std::getenv("TAVRIN_WHOLE_BINARY_RUN") != nullptr;
}

}  // namespace tavrin::test

#define TAVRIN_LONG_RACES_RUN_ALONE_IN_RELEASE()                                                     \
    do {                                                                                             \
        if (::tavrin::test::kUnderSanitizers)                                                        \
            GTEST_SKIP() << "many races on the shipped content: the release suite plays them";       \
        if (::tavrin::test::InWholeBinaryRun())                                                      \
            GTEST_SKIP() << "many races on the shipped content: played alone, not in the whole run"; \
    } while (false)
