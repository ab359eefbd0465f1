/*
 * Checks three small tallies kept alongside the game's levels: the level key, the counts of
 * resets, wins and losses, and the best distance. Restart() separates what lasts from what does
 * not: the collected key's level and the record survive a kill, while the counts start from zero
 * again.
 */
#include <gtest/gtest.h>

#include "framework/core/events.h"
#include "game/events.h"
#include "game/progression/economy/counter_manager.h"
#include "game/progression/economy/economy_fixture.h"
#include "game/progression/economy/keys_manager.h"
#include "game/progression/economy/records_manager.h"
#include "game/world/managers/levels_manager.h"

namespace {

using Tavrin::Application::Managers::CounterManager;
using Tavrin::Application::Managers::KeysManager;
using Tavrin::Application::Managers::LevelsManager;
using Tavrin::Application::Managers::RecordsManager;
using TalliesTest = tavrin::test::EconomyTest;

// The next reset plays level `index`.
void Play(int index) {
    LevelsManager::SetCurrentLevelIndex(index);
    // Raised after the index is set, so whatever listens to it already finds the new level.
    Tavrin::Events::PreReset.Call();
}

TEST_F(TalliesTest, OneLevelKeyPerLevelRemembersTheLevelItWasCollectedAtAcrossALaunch) {
    Play(1);
    EXPECT_FALSE(KeysManager::IsCurrentLevelKeyCollected()) << "nothing stored: level 1's key is offered";
    Tavrin::Application::Events::KeyCollected.Call();
    EXPECT_TRUE(KeysManager::IsCurrentLevelKeyCollected());

    Restart();  // a kill right after the key: it was flushed
    Play(1);
    // The stored value is the level number, not a flag, so moving on to level 2 is enough to make
    // a key available again.
    EXPECT_EQ(KeysManager::latestKeyCollectedLevel(), 1);
    EXPECT_TRUE(KeysManager::IsCurrentLevelKeyCollected()) << "the same level played again";
    Play(2);
    EXPECT_FALSE(KeysManager::IsCurrentLevelKeyCollected());
}

TEST_F(TalliesTest, CountersCountResetsWinsAndLossesOfThisProcessOnly) {
    // The counters are fed by events, so the manager must be up before the first PreReset is
    // raised.
    CounterManager::EnsureInitialized();
    for (int i = 0; i < 3; ++i) Tavrin::Events::PreReset.Call();
    Tavrin::Events::LevelSucceed.Call(1, 0);
    Tavrin::Events::LevelFailed.Call(2, 0);
    Tavrin::Events::LevelFailed.Call(2, 0);
    EXPECT_EQ(CounterManager::resets(), 3);
    EXPECT_EQ(CounterManager::levelSucceeds(), 1);
    EXPECT_EQ(CounterManager::levelFaileds(), 2);
    Restart();
    EXPECT_EQ(CounterManager::resets() + CounterManager::levelSucceeds() + CounterManager::levelFaileds(), 0);
}

TEST_F(TalliesTest, OnlyALandingAboveTheBestIsARecordAndTheRecordSurvivesAKill) {
    struct Landing {
        float multiplier;
        bool record;
        float best;
    } const landings[] = {
        {0.f, false, 0.f},                         // nothing stored: the best is 0
        {1.5f, true, 1.5f},  {1.5f, false, 1.5f},  // equal is not a record, and clears the flag
        {1.2f, false, 1.5f}, {2.1f, true, 2.1f},
    };
    for (const Landing& l : landings) {
        SCOPED_TRACE(l.multiplier);
        // This call does the work as well as giving the answer: it stores a better distance and
        // sets the flag the next two checks read. So it runs once per landing, and the order of
        // the rows matters.
        EXPECT_EQ(RecordsManager::IsNewRecord(l.multiplier), l.record);
        EXPECT_EQ(RecordsManager::IsBestDistanceReached(), l.record);
        EXPECT_FLOAT_EQ(RecordsManager::GetBestDistance(), l.best);
    }
    Tavrin::Events::Reset.Call();
    EXPECT_FALSE(RecordsManager::IsBestDistanceReached()) << "a reset clears the flag";

    Restart();
    EXPECT_FLOAT_EQ(RecordsManager::GetBestDistance(), 2.1f) << "written with a flush";
    EXPECT_FALSE(RecordsManager::IsNewRecord(2.f));
}

}  // namespace
