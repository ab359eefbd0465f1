/*
 * Tables of operands and expected results check that int addition and subtraction stop at INT_MIN
 * or INT_MAX instead of overflowing, and that a 64-bit value is narrowed the same way.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "framework/core/saturating.h"

namespace {

struct Row {
    int a, b, sum, difference;
};

TEST(Saturating, SumsAndDifferencesStopAtTheEndsOfTheRange) {
    // For 0 and INT_MIN the true difference is one above INT_MAX, so it is clamped; for -1 and
    // INT_MIN it is exactly INT_MAX and needs no clamping.
    const Row rows[] = {
        {5, 7, 12, -2},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
        {INT_MAX - 4, 250, INT_MAX, INT_MAX - 254},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
        {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {0, INT_MIN, INT_MIN, INT_MAX},
        {-1, INT_MIN, INT_MIN, INT_MAX},
        {INT_MAX, INT_MIN, -1, INT_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.a) + ", " + std::to_string(row.b));
        EXPECT_EQ(Tavrin::SaturatingAdd(row.a, row.b), row.sum);
        EXPECT_EQ(Tavrin::SaturatingSub(row.a, row.b), row.difference);
    }
    EXPECT_EQ(Tavrin::SaturatingInt(std::int64_t{INT_MAX} + 1), INT_MAX);
    EXPECT_EQ(Tavrin::SaturatingInt(std::int64_t{INT_MIN} - 1), INT_MIN);
    EXPECT_EQ(Tavrin::SaturatingInt(-42), -42);
}

}  // namespace
