#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/core/events.h"
#include "game/racers/character/parts/parts_pool.h"
#include "support/game_run.h"
#include "support/race_allocations.h"
#include "support/race_content.h"

namespace {

using Tavrin::Application::Entities::PartsPool;

struct JoinCase {
    const char* name;
    float botSpawnDistance;  // how far ahead of the player a bot joins
};

class WarmRace : public ::testing::TestWithParam<JoinCase> {};

// Once two races have warmed the pools, a race hands out the racers, blocks and parts the ones
// before gave back: the bots joining it come without a single allocation, their parts without a
// build. A bot that joins in the race's first frame shares it with the start's analytics line,
// which writes a file and is no spawn's doing. Every race is on the first level's blocks and
// offers the rocket: a level further on would lay blocks, or fire the first rocket, in a race the
// pools were not warmed for.
TEST_P(WarmRace, BotsJoinAWarmRaceWithoutAllocatingOrBuildingParts) {
    constexpr int kRaces = 3;
    const JoinCase& join = GetParam();
    const auto content = tavrin::test::MakeRaceContent("warm", TAVRIN_ASSET_DIR, 300.f, [&](auto& settings) {
        settings["startBotCount"] = 2;
        settings["additionalBotsCount"] = 6;
        settings["botSpawnDistance"] = join.botSpawnDistance;
        settings["rocketAvailableAfterLevel"] = 0;
    });
    for (const char* next : {"level.02", "level.03"})
        tavrin::test::CopyLevelTrack(content, "Locations/Meadow/Levels/level.01",
                                     std::string("Locations/Meadow/Levels/") + next);
    tavrin::test::RaceAllocations count, last;
    int races = 0, madeAtStart = -1, madeAtEnd = -1;
    auto started = Tavrin::Events::LevelStarted.Add([&](int) {
        count.Begin();
        if (++races == kRaces) madeAtStart = PartsPool::madeCount();
    });
    auto frame = Tavrin::Events::LateUpdate.Add([&] { count.CloseFrame(); });
    auto finished = Tavrin::Events::LevelFinished.Add([&](int) {
        count.End();
        if (races != kRaces) return;
        last = count;
        madeAtEnd = PartsPool::madeCount();
    });
    const int exitCode = tavrin::test::RunGame(
        content.assets(), content.data(), kRaces, [] {}, 1);
    Tavrin::Events::LevelStarted -= started;
    Tavrin::Events::LateUpdate -= frame;
    Tavrin::Events::LevelFinished -= finished;
    std::filesystem::remove_all(content.root);

    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(races, kRaces);
    EXPECT_GT(last.spawnFrames, 0);
    EXPECT_EQ(last.spawnAllocations, 0u);
    EXPECT_EQ(madeAtEnd, madeAtStart);
}

INSTANTIATE_TEST_SUITE_P(Joins, WarmRace,
                         ::testing::Values(JoinCase{"AlongTheTrack", 60.f}, JoinCase{"AtTheStart", 400.f}),
                         [](const ::testing::TestParamInfo<JoinCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
