/*
 * Follows the missions through their cycles: which window of the sequence a cycle takes, when the
 * timer replaces it, and how regular missions and the master move from InProgress through Ready to
 * Completed. Time passes only when a test changes the fixture's static now, and the manager acts
 * on it at the next Update event. Progress is made with UpdateValue or ReachAll instead of game
 * events, and Relaunch shows what has reached storage. Window tests compare file names, which the
 * fixture writes into each mission's description.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/events.h"
#include "game/events.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/missions/missions_fixture.h"

namespace {

using Tavrin::Application::Managers::BaseMission;
using Tavrin::Application::Managers::CompleteMissionsWithCoinReward;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::MissionsManager;
using Tavrin::Application::Managers::MissionState;
using Tavrin::Managers::StorageManager;
using tavrin::test::MissionsTest;

using MissionsCycleTest = MissionsTest;

TEST_F(MissionsCycleTest, TheFirstRunCreatesTheFirstWindowAtOnce) {
    int listResets = 0;
    // Added before Start, since the first list is created during start up.
    auto onList = Tavrin::Application::Events::ActiveMissionsListReset.Add([&] { ++listResets; });
    Start();
    EXPECT_EQ(ActiveNames(), NamesAt({0, 1, 2}));
    EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), 1);
    EXPECT_EQ(MissionsManager::GetElapsedTime(), 0);
    EXPECT_EQ(MissionsManager::GetNextMissionsTime(), now + 86400);
    EXPECT_TRUE(MissionsManager::IsAutoShowNeeded());
    EXPECT_EQ(listResets, 1);
    const auto* master = MissionsManager::activeMasterMission();
    // The default content has no mission gliders, so the master is the one that pays coins.
    ASSERT_NE(dynamic_cast<const CompleteMissionsWithCoinReward*>(master), nullptr);
    EXPECT_EQ(master->GetMissionState(), MissionState::InProgress);
    for (const BaseMission* mission : MissionsManager::GetActiveMissions())
        EXPECT_EQ(mission->GetMissionState(), MissionState::InProgress);
    // The list is flushed: a kill now keeps it.
    Relaunch();
    EXPECT_EQ(ActiveNames(), NamesAt({0, 1, 2}));
    // The restart takes up the stored list; creating a new one would move the counter to 2.
    EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), 1);
    EXPECT_EQ(listResets, 1);
    // The listener holds a reference to the local counter, so it must go before the test returns.
    Tavrin::Application::Events::ActiveMissionsListReset -= onList;
}

TEST_F(MissionsCycleTest, EachCircleTakesItsWindowOfTheSequenceWrappingRound) {
    struct Case {
        int storedCircle;
        std::vector<int> expected;
    };
    // A window starts at the stored circle times 3, modulo the 10 entries: 1 gives 3, 3 gives 9
    // and wraps to 0 and 1, 4 gives 12 and so 2, 10 gives 30 and so 0.
    const Case cases[] = {{1, {3, 4, 5}}, {3, {9, 0, 1}}, {4, {2, 3, 4}}, {10, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedCircle);
        Fresh();
        // Only the counter is stored, with no list beside it, so Start has to create the next
        // window from it.
        StorageManager::SetInt(MissionsManager::missionsCircleCounterStorageKey, c.storedCircle);
        Start();
        EXPECT_EQ(ActiveNames(), NamesAt({c.expected[0], c.expected[1], c.expected[2]}));
        EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), c.storedCircle + 1);
    }
}

TEST_F(MissionsCycleTest, TheTimerEndsTheCycleAsTheResetFlagAndTheClaimsSay) {
    struct Case {
        const char* name;
        bool resetWhenNotAllCompleted;
        bool claimAll;
        int elapsed;
        bool newList;
    };
    // The end is inclusive: 86399 seconds keep the list and 86400 end the cycle. With the reset
    // flag off, a new list also needs every mission claimed.
    const Case cases[] = {
        {"a second before the end", true, false, 86399, false},
        {"at the end, reset on, unclaimed", true, false, 86400, true},
        {"at the end, reset off, unclaimed", false, false, 86400, false},
        {"at the end, reset off, all claimed", false, true, 86400, true},
        {"a clock set back: the cycle starts again now", true, false, -5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        MissionsTest::Content content;
        content.shouldResetWhenNotAllCompleted = c.resetWhenNotAllCompleted;
        Start(content);
        // Even without claims the missions reach their targets, so these rows separate Ready from
        // Completed, not unfinished from finished.
        ReachAll(c.claimAll);
        // A copy, because the first missions are checked after the manager may have replaced its
        // list.
        const std::vector<BaseMission*> first = MissionsManager::GetActiveMissions();

        now += c.elapsed;
        Tavrin::Events::Update.Call();

        const bool due = c.elapsed >= 86400;
        EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), c.newList ? 2 : 1);
        EXPECT_EQ(ActiveNames(), c.newList ? NamesAt({3, 4, 5}) : NamesAt({0, 1, 2}));
        // The timer starts again even when a due cycle keeps its list. Set back by 5000 seconds,
        // the clock reads 1699995000 and the next list is due at 1700081400, a full day from
        // there.
        const bool restarted = due || c.elapsed < 0;
        EXPECT_EQ(MissionsManager::GetNextMissionsTime(), (restarted ? now : 1'700'000'000) + 86400);
        // A replaced mission leaves the cycle with its value; a kept one keeps what it reached.
        for (const BaseMission* mission : first) {
            const MissionState kept = c.claimAll ? MissionState::Completed : MissionState::Ready;
            EXPECT_EQ(mission->GetMissionState(), c.newList ? MissionState::None : kept);
            // A kept mission stands at its target, since ReachAll took it there; a replaced one is
            // back at 0.
            EXPECT_EQ(mission->GetCurrentValue(), c.newList ? 0.f : mission->GetReachValue());
        }
    }
}

TEST_F(MissionsCycleTest, TheMasterCountsReadyMissionsAndIsReadyOnlyOnceAllAreClaimed) {
    Start();
    auto* master = MissionsManager::activeMasterMission();
    const std::vector<BaseMission*> missions = MissionsManager::GetActiveMissions();
    missions[0]->UpdateValue(3);
    // Above the target of 3, yet the master counts missions and not their values, so it goes from
    // 1 to 2.
    missions[1]->UpdateValue(5);
    EXPECT_EQ(master->GetCurrentValue(), 2);
    missions[2]->UpdateValue(3);
    EXPECT_EQ(master->GetCurrentValue(), 3);
    // The master's count is full at 3, but it waits for the claims as well.
    EXPECT_EQ(master->GetMissionState(), MissionState::InProgress);
    EXPECT_TRUE(MissionsManager::IsAnyMissionReady());

    const int coins = CurrencyManager::Get();
    missions[0]->CompleteMission();
    missions[1]->CompleteMission();
    EXPECT_EQ(master->GetMissionState(), MissionState::InProgress);
    missions[2]->CompleteMission();
    // Three claims at 100 coins each, the coinReward that the fixture writes into each regular
    // mission.
    EXPECT_EQ(CurrencyManager::Get(), coins + 300);
    EXPECT_TRUE(MissionsManager::IsAllActiveMissionsCompleted());
    EXPECT_EQ(master->GetMissionState(), MissionState::Ready);

    master->CompleteMission();
    EXPECT_EQ(CurrencyManager::Get(), coins + 300 + 2000);
    EXPECT_TRUE(MissionsManager::IsMasterMissionsCompleted());
    // Claims pay once.
    master->CompleteMission();
    missions[0]->CompleteMission();
    EXPECT_EQ(CurrencyManager::Get(), coins + 300 + 2000);

    // A circle is counted as passed when the next list is created, not when its master is claimed.
    EXPECT_EQ(MissionsManager::GetPassMissionCircles(), 0);
    MissionsManager::CreateNewActiveMissionsList();
    EXPECT_EQ(MissionsManager::GetPassMissionCircles(), 1);
    EXPECT_EQ(master->GetMissionState(), MissionState::InProgress);
    EXPECT_EQ(master->GetCurrentValue(), 0);
}

// Every cycle has a master of its own: one won and left unclaimed leaves with its cycle, and one
// claimed does not stay Completed over the next cycle, whose master is won and paid afresh.
TEST_F(MissionsCycleTest, EachCycleHasItsOwnMasterWonOrClaimedInIt) {
    Start();
    auto* master = MissionsManager::activeMasterMission();
    // Claims the three regular missions but not the master, which is left Ready.
    ReachAll(true);
    ASSERT_EQ(master->GetMissionState(), MissionState::Ready);
    const int coins = CurrencyManager::Get();

    now += 86400;
    Tavrin::Events::Update.Call();
    ASSERT_EQ(MissionsManager::GetCurrentMissionsCircle(), 2);
    // One master object serves both cycles, so its state and value have to be reset between them.
    EXPECT_EQ(MissionsManager::activeMasterMission(), master);
    EXPECT_EQ(master->GetMissionState(), MissionState::InProgress) << "the won master left with its day";
    EXPECT_EQ(master->GetCurrentValue(), 0);
    Relaunch();
    // Fetched again, as the restart resets the manager that hands it out.
    master = MissionsManager::activeMasterMission();
    EXPECT_EQ(master->GetMissionState(), MissionState::InProgress);
    // Claiming a master still in progress must change nothing and pay nothing.
    master->CompleteMission();
    EXPECT_EQ(CurrencyManager::Get(), coins) << "nothing to claim";

    ReachAll(true);
    ASSERT_EQ(master->GetMissionState(), MissionState::Ready);
    master->CompleteMission();
    EXPECT_EQ(CurrencyManager::Get(), coins + 300 + 2000);

    now += 86400;
    Tavrin::Events::Update.Call();
    // Two cycles have ended, but only the second had its master claimed, so one is counted.
    EXPECT_EQ(MissionsManager::GetPassMissionCircles(), 1);
    EXPECT_EQ(master->GetMissionState(), MissionState::InProgress) << "a claimed master starts over too";
    ReachAll(true);
    EXPECT_EQ(master->GetMissionState(), MissionState::Ready);
}

TEST_F(MissionsCycleTest, ValuesClampAtTheTargetAndOnlyAMissionInProgressCounts) {
    MissionsTest::Content content;
    content.reachValue = 10;
    Start(content);
    BaseMission* mission = MissionsManager::GetActiveMissions()[0];
    mission->UpdateValue(9);
    EXPECT_EQ(mission->GetMissionState(), MissionState::InProgress);
    EXPECT_FLOAT_EQ(mission->GetProgress(), 0.9f);
    // 9 + 3 would be 12; the value stops at the target of 10 and the mission turns Ready.
    mission->UpdateValue(3);
    EXPECT_EQ(mission->GetCurrentValue(), 10);
    EXPECT_EQ(mission->GetMissionState(), MissionState::Ready);
    mission->UpdateValue(3);
    EXPECT_EQ(mission->GetCurrentValue(), 10);
    mission->CompleteMission();
    mission->UpdateValue(3);
    EXPECT_EQ(mission->GetCurrentValue(), 10);
    EXPECT_EQ(mission->GetMissionState(), MissionState::Completed);
}

TEST_F(MissionsCycleTest, ThePopupIsDueADayAndASecondAfterItsLastShowing) {
    struct Case {
        int later;
        bool due;
    };
    // The bound is strict: exactly 86400 seconds after the last showing is still too early.
    const Case cases[] = {{0, false}, {86400, false}, {86401, true}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later);
        // Each row registers anew from the same moment, so the delays do not add up.
        now = 1'700'000'000;
        MissionsManager::RegisterAutoShow();
        now += c.later;
        EXPECT_EQ(MissionsManager::IsAutoShowNeeded(), c.due);
    }
    // The registration is flushed.
    now = 1'700'000'000;
    MissionsManager::RegisterAutoShow();
    Relaunch();
    // If the showing were lost in the restart, the popup would be due again, as it is on a first
    // run.
    EXPECT_FALSE(MissionsManager::IsAutoShowNeeded());
}

TEST_F(MissionsCycleTest, RandomMissionsAreDistinctRegularOnes) {
    Start();
    for (int draw = 0; draw < 5; ++draw) {
        MissionsManager::ActivateRandomMissions();
        std::vector<std::string> names = ActiveNames();
        ASSERT_EQ(names.size(), 3u);
        // std::unique finds only neighbouring duplicates, so the names are sorted first. Missions
        // must differ within a draw; two draws may share some.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    }
}

}  // namespace
