/*
 * Checks the arithmetic that places and ranks a race field, calling static functions of two
 * managers, so no scene, clock or fixture is needed. The first tests cover the start rows, the
 * lanes, the distances at which extra bots appear and their height. The ranking test then hands
 * lists of racers to the ordering function through accessors and compares the joined names. The
 * last one checks when a racer counts as fallen.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/racers/managers/bots_manager.h"
#include "game/racers/managers/characters_manager.h"

namespace {

using Tavrin::Application::Managers::BotsManager;
using Tavrin::Application::Managers::CharactersManager;

// The expected x values are the centres of equal slots across a width of 17: 3 bots and the player
// make four slots of 4.25, so lane 0 sits at -8.5 + 2.125 = -6.375; 5 bots make six slots of about
// 2.833.
TEST(FieldLanes, StartRowsSpreadAcrossTheRoadAndBackAlongZ) {
    struct Case {
        int bots;
        std::vector<float> xs;  // lanes 0 .. bots; the last one is the player's
    };
    const Case cases[] = {
        {3, {-6.375f, -2.125f, 2.125f, 6.375f}},
        {5, {-7.083333f, -4.25f, -1.416667f, 1.416667f, 4.25f, 7.083333f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bots);
        for (int lane = 0; lane <= c.bots; ++lane) {
            const glm::vec3 p = CharactersManager::LanePosition(lane, c.bots);
            EXPECT_NEAR(p.x, c.xs[lane], 1e-4f) << "lane " << lane;
            EXPECT_FLOAT_EQ(p.y, 0.52f);
            EXPECT_FLOAT_EQ(p.z, -6.f * static_cast<float>(lane)) << "each row behind the one before";
        }
    }
}

TEST(FieldLanes, WithoutStartBotsThePlayerStandsInTheMiddle) {
    const glm::vec3 p = CharactersManager::LanePosition(0, 0);
    EXPECT_FLOAT_EQ(p.x, 0.f);
    EXPECT_FLOAT_EQ(p.z, 0.f);
}

// The expected lanes fit the racer's number modulo three: 4 gives 1, 5 gives 2 and 6 wraps to 0.
TEST(FieldLanes, ExtraBotsTakeLanesInTurn) {
    // Three start bots and the player: the first extra bot is the fifth racer.
    EXPECT_EQ(BotsManager::AdditionalBotLane(4), 1);
    EXPECT_EQ(BotsManager::AdditionalBotLane(5), 2);
    EXPECT_EQ(BotsManager::AdditionalBotLane(6), 0);
    EXPECT_EQ(BotsManager::AdditionalBotLane(1), 1) << "a lone player (tutorial-free, no start bots)";
}

// Expands a schedule into distances, the k-th bot at k steps from the start; a count of zero gives
// an empty list.
std::vector<float> SpawnPoints(const BotsManager::Schedule& s) {
    std::vector<float> points;
    for (int k = 1; k <= s.notSpawnedBotsCount; ++k) points.push_back(s.spawnStep * static_cast<float>(k));
    return points;
}

// The span is the larger of the distance and 600, less lastBeforeFinish, cut into one step per
// bot. For 450, 100 and 5 bots that is (600 - 100) / 5 = 100, so the last bot lands on 500.
TEST(FieldSchedule, ExtraBotsSpreadEvenlyUpToTheLastSpawnPoint) {
    struct Case {
        const char* name;
        float distance, lastBeforeFinish;
        int count;
        std::vector<float> points;
    };
    const Case cases[] = {
        {"short level uses 600", 450.f, 100.f, 5, {100.f, 200.f, 300.f, 400.f, 500.f}},
        {"exactly 600", 600.f, 100.f, 2, {250.f, 500.f}},
        {"long level", 1600.f, 100.f, 3, {500.f, 1000.f, 1500.f}},
        {"one bot", 900.f, 0.f, 1, {900.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BotsManager::Schedule s = BotsManager::MakeSchedule(c.distance, c.lastBeforeFinish, c.count);
        EXPECT_EQ(s.notSpawnedBotsCount, c.count);
        EXPECT_FLOAT_EQ(s.nextSpawnPoint, s.spawnStep) << "the first bot one step in";
        EXPECT_FLOAT_EQ(s.finishSpawnPoint, c.points.back());
        const std::vector<float> points = SpawnPoints(s);
        ASSERT_EQ(points.size(), c.points.size());
        for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i], c.points[i], 1e-3f);
    }
}

// With 450 raised to 600, a value of 700 would leave a span of -100 and a step of -25 for four
// bots; the step must hold at least minSpawnStep instead.
TEST(FieldSchedule, ARemoteDistanceBeforeFinishBeyondTheTrackStillSpawnsAhead) {
    // 600 and more before the finish would put every bot at or behind the start line.
    for (float last : {600.f, 700.f, 9999.f}) {
        SCOPED_TRACE(last);
        const BotsManager::Schedule s = BotsManager::MakeSchedule(450.f, last, 4);
        EXPECT_GE(s.spawnStep, BotsManager::minSpawnStep);
        for (float z : SpawnPoints(s)) EXPECT_GT(z, 0.f);
    }
    // So many bots that a step of 6 would not fit: still all ahead, within the span.
    const BotsManager::Schedule crowded = BotsManager::MakeSchedule(600.f, 600.f, 200);
    EXPECT_GT(crowded.spawnStep, 0.f);
    // Two hundred steps within 600 allow at most 3 each, so the full span wins over a wider step.
    EXPECT_LE(crowded.finishSpawnPoint, 600.f);
}

// Taken as it is, -300 would stretch the span to 1100; an end at 800 means it counts as zero.
TEST(FieldSchedule, ANegativeDistanceBeforeFinishDoesNotSpawnPastTheSpan) {
    const BotsManager::Schedule s = BotsManager::MakeSchedule(800.f, -300.f, 4);
    EXPECT_FLOAT_EQ(s.finishSpawnPoint, 800.f);
}

TEST(FieldSchedule, NoExtraBotsMeansNothingScheduled) {
    for (int count : {0, -3}) {
        const BotsManager::Schedule s = BotsManager::MakeSchedule(800.f, 100.f, count);
        EXPECT_EQ(s.notSpawnedBotsCount, 0);
        EXPECT_EQ(s.spawnStep, 0.f) << "no division by a zero count";
    }
}

// The expected height is the larger of the player's height and the ground plus 1, with missing
// ground taken as 0.
TEST(FieldSpawn, ExtraBotHeightFollowsTheGroundButNeverBelowThePlayer) {
    struct Case {
        float playerY;
        std::optional<float> ground;
        float y;
    };
    const Case cases[] = {
        {0.52f, 10.f, 11.f},        // a hill ahead: on top of it
        {30.f, 10.f, 30.f},         // the player flies high: at its height
        {-5.f, std::nullopt, 1.f},  // no ground below: as if at 0
        {0.52f, -40.f, 0.52f},      // a canyon: not below the player
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(BotsManager::SpawnHeight(c.playerY, c.ground), c.y);
}

struct Racer {
    std::string name;
    float z;
    bool finished = false;
};

// Takes the racers by value, so the ordering changes a copy and the const case table stays as
// written.
std::string Order(std::vector<Racer> racers) {
    CharactersManager::OrderByDistance(
        racers, [](const Racer& r) { return r.z; }, [](const Racer& r) { return r.finished; });
    std::string out;
    for (const Racer& r : racers) out += r.name;
    return out;
}

// A racer moves up past the one before it when it is at least 0.5 ahead, and stops at the first it
// cannot pass. In "acb", c at 20.5 passes b at 10 but is only 0.3 ahead of a. Finishing outranks
// distance: a finished racer is not passed, however far the other has gone.
TEST(FieldOrder, CloseRacersKeepTheirOrderFarOnesOvertakeAndNoOnePassesAFinishedOne) {
    struct Case {
        const char* name;
        std::vector<Racer> racers;  // the previous frame's order
        std::string order;
    };
    const Case cases[] = {
        {"0.3 apart keeps the order", {{"a", 10.f}, {"b", 10.3f}}, "ab"},
        {"0.6 apart overtakes", {{"a", 10.f}, {"b", 10.6f}}, "ba"},
        {"exactly the tolerance overtakes", {{"a", 10.f}, {"b", 10.5f}}, "ba"},
        {"the last racer passes everyone", {{"a", 30.f}, {"b", 20.f}, {"c", 10.f}, {"d", 40.f}}, "dabc"},
        {"stops at the first racer it is not clear of", {{"a", 20.2f}, {"b", 10.f}, {"c", 20.5f}}, "acb"},
        {"already ordered", {{"a", 3.f}, {"b", 2.f}, {"c", 1.f}}, "abc"},
        {"fully reversed", {{"a", 1.f}, {"b", 2.f}, {"c", 3.f}}, "cba"},
        {"empty", {}, ""},
        // Past the line: the flight carries the third far beyond the two who finished first.
        {"a finished racer passes no finished one",
         {{"a", 810.f, true}, {"b", 805.f, true}, {"p", 990.f, true}},
         "abp"},
        {"one who finishes after another stays behind it",
         {{"p", 900.f, true}, {"b", 960.f, true}, {"c", 780.f}},
         "pbc"},
        {"a racer still racing passes none who finished", {{"a", 801.f, true}, {"c", 850.f}}, "ac"},
        {"crossing the line passes those still racing", {{"c", 795.f}, {"p", 802.f, true}}, "pc"},
    };
    for (const Case& c : cases) EXPECT_EQ(Order(c.racers), c.order) << c.name;

    // A field larger than any the game makes orders the same way.
    std::vector<Racer> large;
    std::string reversed;
    for (int i = 0; i < 80; ++i) {
        // Eighty characters from '0' end at code 127, the highest a signed char holds, so each
        // racer has a distinct name.
        const std::string name(1, char('0' + i));
        large.push_back({name, float(i)});
        reversed = name + reversed;
    }
    EXPECT_EQ(Order(large), reversed) << "80 racers from last to first";
}

// The limit is 5 below the block and is itself not a fall: with a block at 10, a height of 6 is 4
// below and 4.9 is 5.1 below.
TEST(FieldFall, FallenOnlyWellBelowTheClosestBlock) {
    EXPECT_FALSE(CharactersManager::IsFallenBelow(-100.f, false, 0.f)) << "no block: never fallen";
    EXPECT_FALSE(CharactersManager::IsFallenBelow(-5.f, true, 0.f)) << "exactly 5 below";
    EXPECT_TRUE(CharactersManager::IsFallenBelow(-5.01f, true, 0.f));
    EXPECT_FALSE(CharactersManager::IsFallenBelow(6.f, true, 10.f));
    EXPECT_TRUE(CharactersManager::IsFallenBelow(4.9f, true, 10.f));
}

}  // namespace
