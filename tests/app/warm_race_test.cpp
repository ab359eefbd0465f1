#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/events.h"
#include "game/racers/character/parts/parts_pool.h"
#include "support/game_run.h"
#include "support/race_allocations.h"
#include "support/race_content.h"

namespace {

using Tavrin::Application::Entities::PartsPool;

// Once two races have warmed the pools, a race hands out the racers, blocks and parts the ones
// before gave back: the bots joining it along the track come without a single allocation, their
// parts without a build.
TEST(WarmRace, BotsJoinAWarmRaceWithoutAllocatingOrBuildingParts) {
    constexpr int kRaces = 3;
    const auto content = tavrin::test::MakeRaceContent("warm", TAVRIN_ASSET_DIR, 300.f, [](auto& settings) {
        settings["startBotCount"] = 2;
        settings["additionalBotsCount"] = 6;
    });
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

}  // namespace
