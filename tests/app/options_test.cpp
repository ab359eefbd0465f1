#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/options.h"

namespace {

// A seed out of range must be refused, not wrapped ("-1") or saturated (past 2^64).
TEST(Options, SeedTextIsTakenOnlyWhenItIsAWholeNumberOf64Bits) {
    struct Case {
        std::string_view text;
        std::optional<std::uint64_t> seed;
    };
    for (const Case& c : {Case{"0", 0u}, Case{"42", 42u}, Case{"18446744073709551615", UINT64_MAX},
                          Case{"18446744073709551616", std::nullopt}, Case{"-1", std::nullopt},
                          Case{"+1", std::nullopt}, Case{"1.5", std::nullopt}, Case{"1e3", std::nullopt},
                          Case{" 7", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(app::ParseSeed(c.text), c.seed) << "\"" << c.text << "\"";
}

}  // namespace
