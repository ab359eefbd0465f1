#pragma once

#include <string_view>

// Programming errors: a broken invariant that no content or input can cause.
namespace engine {

using AssertHandler = void (*)(std::string_view condition, std::string_view message, const char* file,
                               int line);

// Replaces the handler (default: log and abort). Returns the previous one; tests install a throwing one.
AssertHandler SetAssertHandler(AssertHandler handler);

[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message, const char* file,
                               int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg)                                             \
    do {                                                                     \
        if (!(cond)) ::engine::AssertFailed(#cond, msg, __FILE__, __LINE__); \
    } while (0)
