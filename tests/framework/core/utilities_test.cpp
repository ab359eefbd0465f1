/*
 * Checks helpers that need no scene: time left and time elapsed, local time across clock changes,
 * shuffling, random picks and query strings. The fixture's tests put a fake clock, and in one case
 * a reader of stored times, into static hooks of Times, and TearDown takes both out again. The
 * local time test changes the time zone of the whole process and restores it itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "framework/core/collections.h"
#include "framework/core/exception.h"
#include "framework/core/times.h"

namespace {

// In milliseconds: the tests set it as seconds times 1000, and NowSeconds gives the seconds back.
std::int64_t g_now = 0;
std::int64_t FakeClock() {
    return g_now;
}

class TimesTest : public ::testing::Test {
  protected:
    void SetUp() override { Tavrin::Times::SetClock(&FakeClock); }
    void TearDown() override {
        // The hooks are static and would outlive the test. The case without a reader depends on
        // none being left over from the test before it.
        Tavrin::Times::SetClock(nullptr);
        Tavrin::Times::SetStoredTimeReader(nullptr);
    }
};

TEST_F(TimesTest, TimeLeftSplitsIntoHoursMinutesSecondsTruncatingTowardZero) {
    g_now = 1'000'000'000LL * 1000;
    const int now = Tavrin::Times::NowSeconds();
    struct Case {
        std::int64_t ahead;
        int hours, minutes, seconds;
    };
    // 3725 s is 1 h 2 min 5 s, and -3725 mirrors it instead of rounding down. Hours do not wrap at
    // a day: 90000 s is 25 h.
    const Case cases[] = {
        {3725, 1, 2, 5}, {59, 0, 0, 59}, {0, 0, 0, 0}, {-3725, -1, -2, -5}, {90000, 25, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Tavrin::Times::HoursLeft(now + c.ahead), c.hours) << c.ahead;
        EXPECT_EQ(Tavrin::Times::MinutesLeft(now + c.ahead), c.minutes) << c.ahead;
        EXPECT_EQ(Tavrin::Times::SecondsLeft(now + c.ahead), c.seconds) << c.ahead;
    }
    // The edge counts as elapsed: exactly 86400 s is a day, one second less is not.
    EXPECT_TRUE(Tavrin::Times::IsDaysElapsedSince(now - 86400, 1));
    EXPECT_FALSE(Tavrin::Times::IsDaysElapsedSince(now - 86399, 1));
}

// Kept outside the test so that the reader there needs no capture.
int g_savedAgo = 0;

TEST_F(TimesTest, KeyFormsMeasureFromTheTimeTheReaderGives) {
    g_now = 1'000'000'000LL * 1000;
    Tavrin::Times::SetStoredTimeReader(
        [](std::string_view key) { return key == "claimed" ? Tavrin::Times::NowSeconds() - g_savedAgo : 0; });
    using Form = bool (*)(std::string_view, int);
    struct Case {
        Form form;
        int count, ago;
        bool elapsed;
    };
    // Each unit is tried one second short of the edge and right on it: 2 minutes are 120 s, so 119
    // is not enough and 120 is.
    const Case cases[] = {
        {&Tavrin::Times::IsSecondsElapsedSince, 30, 29, false},
        {&Tavrin::Times::IsSecondsElapsedSince, 30, 30, true},
        {&Tavrin::Times::IsMinutesElapsedSince, 2, 119, false},
        {&Tavrin::Times::IsMinutesElapsedSince, 2, 120, true},
        {&Tavrin::Times::IsHoursElapsedSince, 1, 3599, false},
        {&Tavrin::Times::IsHoursElapsedSince, 1, 3600, true},
        {&Tavrin::Times::IsDaysElapsedSince, 1, 86399, false},
        {&Tavrin::Times::IsDaysElapsedSince, 1, 86400, true},
    };
    for (const Case& c : cases) {
        g_savedAgo = c.ago;
        EXPECT_EQ(c.form("claimed", c.count), c.elapsed) << c.count << " units, saved " << c.ago << " s ago";
    }
    // A stored time of 0 lies 1'000'000'000 s before the fake clock, far more than a day, so
    // something never saved counts as elapsed.
    EXPECT_TRUE(Tavrin::Times::IsDaysElapsedSince("never saved", 1)) << "an absent key reads as 0";
}

TEST_F(TimesTest, KeyFormsWithoutAReaderFailNamingTheKey) {
    try {
        Tavrin::Times::IsDaysElapsedSince("daily.claimed", 1);
        FAIL() << "no reader, no answer";
    } catch (const Tavrin::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("daily.claimed"), std::string::npos) << e.what();
    }
}

// The local clock moves with the zone's offset at the very millisecond it changes, whichever way
// the asking goes: within one second, across a change, and back across it.
TEST(Times, LocalTimeFollowsTheOffsetAcrossClockChanges) {
    const char* zone = std::getenv("TZ");
    // Copied, since setenv may overwrite the text that getenv points to. An empty optional records
    // that TZ was not set at all, which is not the same as set to nothing.
    const std::optional<std::string> previous = zone ? std::optional<std::string>(zone) : std::nullopt;
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    constexpr std::int64_t kHour = 3'600'000;
    constexpr std::int64_t kSpring = 1'774'746'000'000;  // 2026-03-29 01:00 UTC: CET to CEST
    constexpr std::int64_t kAutumn = 1'792'890'000'000;  // 2026-10-25 01:00 UTC: CEST to CET
    // The questions also jump back over a change: after kSpring + 999 with two hours comes kSpring
    // - 1 with one, so an offset carried over from the previous question would give a wrong
    // answer.
    const struct {
        std::int64_t utc;
        std::int64_t offset;
    } asked[] = {
        {kSpring - 1000, kHour},    {kSpring - 1, kHour}, {kSpring, 2 * kHour},
        {kSpring + 999, 2 * kHour}, {kSpring - 1, kHour}, {kSpring + 1, 2 * kHour},
        {kAutumn - 1, 2 * kHour},   {kAutumn, kHour},     {kAutumn - 500, 2 * kHour},
    };
    for (const auto& a : asked) EXPECT_EQ(Tavrin::Times::LocalMilliseconds(a.utc), a.utc + a.offset) << a.utc;
    // Later tests run in the same process, so the old zone comes back, and tzset makes the C
    // library read it again. The checks above are EXPECTs, so a failed row still gets here.
    if (previous)
        ::setenv("TZ", previous->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(Times, DecorateUsesTwoDigits) {
    EXPECT_EQ(Tavrin::Times::Decorate(0), "00");
    EXPECT_EQ(Tavrin::Times::Decorate(5), "05");
    EXPECT_EQ(Tavrin::Times::Decorate(10), "10");
    // Two digits are the minimum width, not a limit, so nothing is cut off.
    EXPECT_EQ(Tavrin::Times::Decorate(123), "123");
    EXPECT_EQ(Tavrin::Times::Decorate(-5), "00") << "a passed deadline shows zeros";
}

TEST(Collections, ShuffleIsACyclicPermutation) {
    engine::Random::InitState(7);
    // Two elements have a single order in which neither stays, so the result is certain whatever
    // is drawn. One element has nowhere to go and stays.
    std::vector<int> two{1, 2};
    Tavrin::Shuffle(two);
    EXPECT_EQ(two, (std::vector<int>{2, 1}));
    std::vector<int> one{1};
    Tavrin::Shuffle(one);
    EXPECT_EQ(one, (std::vector<int>{1}));
    // The generator runs on between rounds, and each round must both move every element and lose
    // none.
    for (int round = 0; round < 50; ++round) {
        std::vector<int> items(7);
        std::iota(items.begin(), items.end(), 0);
        Tavrin::Shuffle(items);
        for (int i = 0; i < 7; ++i) EXPECT_NE(items[i], i) << "no element may stay in place";
        EXPECT_TRUE(
            std::is_permutation(items.begin(), items.end(), std::vector<int>{0, 1, 2, 3, 4, 5, 6}.begin()));
    }
}

TEST(Collections, RandomPickFromEmptyFails) {
    std::vector<int> empty;
    EXPECT_THROW(Tavrin::RandomElement(empty), std::out_of_range);
    std::vector<int> three{4, 5, 6};
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(std::find(three.begin(), three.end(), Tavrin::RandomElement(three)), three.end());
}

TEST(Collections, QueryStringKeepsKeyOrderAndEncodes) {
    Tavrin::QueryParameters parameters{{"zeta", "a b"}, {"alpha", "x&y"}, {"zeta", "é~"}};
    // Keys stand in the order of their first appearance, with equal ones together: the second zeta
    // moves up ahead of alpha. In UTF-8 é is two bytes, hence %C3%A9, while ~ is left as it is.
    EXPECT_EQ(Tavrin::ToQueryString(parameters), "?zeta=a%20b&zeta=%C3%A9~&alpha=x%26y");
    EXPECT_EQ(Tavrin::ToQueryString({}), "?");
}

}  // namespace
