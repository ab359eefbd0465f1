/*
 * Checks two text helpers against tables: shortening a number with the units K, M and B, and
 * choosing the ordinal suffix of a race position.
 */
#include <gtest/gtest.h>

#include "game/tools.h"

namespace {

using Tavrin::Application::Tools;

// Below 100 of a unit one decimal is kept unless it is zero: 12.25 gives 12.2 and 2000000000 gives
// 2B.
TEST(Tools, ShortenNumber) {
    const std::pair<float, const char*> cases[] = {
        {0.f, "0"},
        {950.f, "950"},
        {150.f, "150"},
        {99.96f, "100"},
        {12.25f, "12.2"},
        {1500.f, "1.5K"},
        {250000.f, "250K"},
        {999499.f, "999K"},
        {1234567.f, "1.2M"},
        {999000000.f, "999M"},
        {2000000000.f, "2B"},
        // Rounding up to 1000 of a unit carries into the next unit.
        {999.96f, "1K"},
        {999500.f, "1M"},
        {999999.f, "1M"},
        {999600000.f, "1B"},
        {999400000.f, "999M"},
    };
    for (auto [number, text] : cases) EXPECT_EQ(Tools::ShortenNumber(number), text) << number;
}

// 11 to 13 take "th" despite their last digit, and so do 111 and 112.
TEST(Tools, RacePositionPrefix) {
    const std::pair<int, const char*> cases[] = {
        {1, "st"},  {2, "nd"},  {3, "rd"},   {4, "th"},   {11, "th"},  {12, "th"}, {13, "th"},
        {21, "st"}, {22, "nd"}, {101, "st"}, {111, "th"}, {112, "th"}, {0, "th"},  {-1, "th"}};
    for (auto [position, suffix] : cases)
        EXPECT_EQ(Tools::GetRacePositionPrefix(position), suffix) << position;
}

}  // namespace
