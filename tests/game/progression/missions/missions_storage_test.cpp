#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "framework/core/events.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/items/skins.h"
#include "game/progression/missions/mission_types.h"
#include "game/progression/missions/missions_fixture.h"
#include "game/world_events.h"
#include "support/logged_lines.h"
#include "support/saved_times.h"

namespace {

using namespace Tavrin::Application::Managers;
using Tavrin::Managers::StorageManager;
using tavrin::test::MissionsTest;

using MissionsStorageTest = MissionsTest;

TEST_F(MissionsStorageTest, CountingWritesWithoutFlushingAndTheResetFlushes) {
    MissionsTest::Content content;
    content.reachValue = 10;
    Start(content);
    auto& coins = MissionsManager::GetMission<CollectCoins>();
    coins.UpdateValue(4);
    EXPECT_EQ(StorageManager::GetFloat(coins.currentValueKey()), 4);
    // A kill before the reset loses the count.
    Relaunch();
    EXPECT_EQ(MissionsManager::GetMission<CollectCoins>().GetCurrentValue(), 0);

    MissionsManager::GetMission<CollectCoins>().UpdateValue(4);
    MissionsManager::GetMission<FinishRaces>().UpdateValue(10);
    Tavrin::Events::Reset.Call();
    Relaunch();
    const auto& restored = MissionsManager::GetMission<CollectCoins>();
    EXPECT_EQ(restored.GetMissionState(), MissionState::InProgress);
    EXPECT_EQ(restored.GetCurrentValue(), 4);
    EXPECT_EQ(restored.GetPreviousValue(), 4);
    EXPECT_EQ(MissionsManager::GetMission<FinishRaces>().GetMissionState(), MissionState::Ready);
    EXPECT_EQ(MissionsManager::activeMasterMission()->GetCurrentValue(), 1);
    EXPECT_EQ(ActiveNames(), NamesAt({0, 1, 2}));
    EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), 1);
    // ... and goes on counting where it stopped, once per event.
    Tavrin::Application::WorldEvents::CoinCollected.Call(nullptr);
    EXPECT_EQ(restored.GetCurrentValue(), 5);
}

TEST_F(MissionsStorageTest, TheKeysAreTheClassNames) {
    Start();
    const auto& mission = MissionsManager::GetMission<UseUpgrades>();
    EXPECT_EQ(mission.currentStateKey(), "Tavrin.Application.Managers.UseUpgrades_state");
    EXPECT_EQ(mission.currentValueKey(), "Tavrin.Application.Managers.UseUpgrades_value");
    EXPECT_EQ(StorageManager::GetInt("Tavrin.Application.Managers.CollectCoins_state"), 1);
    EXPECT_EQ(StorageManager::GetInt("Tavrin.Application.Managers.CompleteMissionsWithCoinReward_state"), 1);
    EXPECT_EQ(StorageManager::GetInt("missions_circle_counter"), 1);
    EXPECT_EQ(StorageManager::GetInt("missions_create_time"), now);
    EXPECT_EQ(StorageManager::GetInt("missionsAutoShowTimestamp"), -86400);
}

// Cycles started on either side of 2038 end a day later, across a restart.
TEST_F(MissionsStorageTest, CycleTimesHoldBeyondThirtyTwoBits) {
    const std::int64_t starts[] = {1'700'000'000, 2'147'483'000, 2'147'483'652, 4'102'444'800};
    for (const std::int64_t start : starts) {
        SCOPED_TRACE(start);
        Fresh();
        now = start;
        Start();
        MissionsManager::RegisterAutoShow();
        EXPECT_EQ(MissionsManager::GetNextMissionsTime(), start + 86400);
        now = start + 86399;
        Relaunch();
        Tavrin::Events::Update.Call();
        EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), 1);
        EXPECT_EQ(MissionsManager::GetElapsedTime(), 86399);
        EXPECT_FALSE(MissionsManager::IsAutoShowNeeded());
        now += 1;
        Tavrin::Events::Update.Call();
        EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), 2);
        EXPECT_EQ(MissionsManager::GetNextMissionsTime(), start + 2 * 86400);
    }
}

TEST_F(MissionsStorageTest, TheGliderMasterGivesTheNextMissionGliderAndShowsIt) {
    MissionsTest::Content content;
    content.reachValue = 1;
    content.missionGliders = 2;
    Start(content);
    auto* master = dynamic_cast<CompleteMissionsWithNewSkinReward*>(MissionsManager::activeMasterMission());
    ASSERT_NE(master, nullptr);
    Tavrin::Application::Items::GliderSkin* next = master->GetReward();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsUnlocked());
    ReachAll(true);
    ASSERT_TRUE(master->IsMissionReady());
    master->CompleteMission();
    EXPECT_TRUE(master->IsMissionCompleted());
    EXPECT_EQ(master->GetReward(), next);
    EXPECT_TRUE(next->IsUnlocked());
    EXPECT_EQ(&ItemsManager::GetSelectedGliderSkin(), next);
    EXPECT_EQ(MissionsManager::GetMission<UnlockGlider>().GetCurrentValue(), 0) << "not in the cycle";

    // With the last mission glider won, the next list pays coins instead.
    MissionsManager::CreateNewActiveMissionsList();
    ReachAll(true);
    MissionsManager::activeMasterMission()->CompleteMission();
    MissionsManager::CreateNewActiveMissionsList();
    EXPECT_NE(dynamic_cast<CompleteMissionsWithCoinReward*>(MissionsManager::activeMasterMission()), nullptr);
    EXPECT_EQ(master->GetMissionState(), MissionState::None);
}

// The glider master's claim gives the glider its row shows: one won and left unclaimed when the
// day ends is not swapped for the next day's glider; the new day's master is won again, and its
// claim gives the glider it shows then.
TEST_F(MissionsStorageTest, TheGliderMastersClaimGivesTheGliderShownInItsCycle) {
    MissionsTest::Content content;
    content.reachValue = 1;
    content.missionGliders = 3;
    Start(content);
    auto* master = dynamic_cast<CompleteMissionsWithNewSkinReward*>(MissionsManager::activeMasterMission());
    ASSERT_NE(master, nullptr);
    ReachAll(true);
    ASSERT_TRUE(master->IsMissionReady());
    const Tavrin::Application::Items::GliderSkin* first = master->GetReward();

    now += 86400;
    Tavrin::Events::Update.Call();
    EXPECT_FALSE(master->IsMissionReady()) << "yesterday's offer does not turn into today's glider";
    master->CompleteMission();
    EXPECT_EQ(ItemsManager::GetMissionsLockedGlidersCount(), 3) << "nothing given without a win";

    const Tavrin::Application::Items::GliderSkin* shown = master->GetReward();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, first) << "the new day offers its own glider";
    ReachAll(true);
    ASSERT_TRUE(master->IsMissionReady());
    EXPECT_EQ(master->GetReward(), shown);
    master->CompleteMission();
    EXPECT_TRUE(shown->IsUnlocked());
    EXPECT_EQ(&ItemsManager::GetSelectedGliderSkin(), shown);
    EXPECT_EQ(master->GetReward(), shown) << "the claimed row shows what it gave";
}

// The master read back against its cycle's missions: one won in an earlier cycle (carried over by
// an earlier build) starts over, so a ready mission is not left beside a claimable master that
// would let the popup close over it; one whose count fell behind its missions counts them, and is
// won once they are all claimed.
TEST_F(MissionsStorageTest, TheMasterIsReadBackAgainstItsCyclesMissions) {
    struct Case {
        const char* name;
        MissionState saved;  // the master's
        std::vector<MissionState> missions;
        MissionState master;
        float value;
        std::size_t warnings;
    };
    const Case cases[] = {
        {"won in an earlier cycle",
         MissionState::Ready,
         {MissionState::Ready, MissionState::InProgress, MissionState::InProgress},
         MissionState::InProgress,
         1,
         1},
        {"behind its ready missions",
         MissionState::InProgress,
         {MissionState::Ready, MissionState::Ready, MissionState::Completed},
         MissionState::InProgress,
         3,
         0},
        {"every mission claimed",
         MissionState::InProgress,
         {MissionState::Completed, MissionState::Completed, MissionState::Completed},
         MissionState::Ready,
         3,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Start();
        const std::vector<BaseMission*> missions = MissionsManager::GetActiveMissions();
        for (std::size_t i = 0; i < missions.size(); ++i) {
            StorageManager::SetInt(missions[i]->currentStateKey(), static_cast<int>(c.missions[i]));
            StorageManager::SetFloat(missions[i]->currentValueKey(), missions[i]->GetReachValue());
        }
        const BaseMission* master = MissionsManager::activeMasterMission();
        StorageManager::SetInt(master->currentStateKey(), static_cast<int>(c.saved));
        StorageManager::SetFloat(master->currentValueKey(), 0.f);
        ASSERT_TRUE(StorageManager::Save());
        const tavrin::test::LoggedLines log;
        Relaunch();
        master = MissionsManager::activeMasterMission();
        EXPECT_EQ(master->GetMissionState(), c.master);
        EXPECT_EQ(master->GetCurrentValue(), c.value);
        EXPECT_EQ(log.With("earlier cycle").size(), c.warnings);
        Relaunch();
        EXPECT_EQ(MissionsManager::activeMasterMission()->GetMissionState(), c.master) << "saved so";
    }
}

// A save with every mission of the game ready (or in the cycle at all) holds more than a cycle
// does: the cycle's own window stays, ready as saved, and the others leave it, so the popup never
// lists more rows than a day has.
TEST_F(MissionsStorageTest, ASaveWithMoreMissionsThanACycleKeepsTheCyclesOwn) {
    Start();
    for (const auto& [file, type] : tavrin::test::RegularMissions()) {
        const std::string key = "Tavrin.Application.Managers." + type;
        StorageManager::SetInt(key + "_state", static_cast<int>(MissionState::Ready));
        StorageManager::SetFloat(key + "_value", 3.f);
    }
    ASSERT_TRUE(StorageManager::Save());
    const tavrin::test::LoggedLines log;
    Relaunch();
    EXPECT_EQ(ActiveNames(), NamesAt({0, 1, 2}));
    for (const BaseMission* mission : MissionsManager::GetActiveMissions())
        EXPECT_TRUE(mission->IsMissionReady()) << mission->GetDescription();
    EXPECT_EQ(MissionsManager::GetMission<HitDrums>().GetMissionState(), MissionState::None);
    EXPECT_EQ(log.With("which holds 3").size(), 1u);
    Relaunch();
    EXPECT_EQ(ActiveNames(), NamesAt({0, 1, 2})) << "saved so";
    EXPECT_EQ(log.With("which holds 3").size(), 1u);
}

using tavrin::test::SavedTimeCase;

// The cycle's start and the popup's last showing saved against a clock at `now`: far back, a new
// list comes at once and the popup is due; ahead of the clock (set back since the save), both count
// as now, are saved so with a warning, and the cycle ends a day later.
class MissionsClockTest : public MissionsTest, public ::testing::WithParamInterface<SavedTimeCase> {};

TEST_P(MissionsClockTest, ASavedTimeFarBackEndsTheCycleAndOneAheadOfTheClockCountsAsNow) {
    const SavedTimeCase& c = GetParam();
    const std::int64_t start = now;
    Start();
    StorageManager::SetInt(MissionsManager::missionsCreateTimeStorageKey, static_cast<int>(c.saved));
    StorageManager::SetInt(MissionsManager::autoShowTimestampStorageKey, static_cast<int>(c.saved));
    ASSERT_TRUE(StorageManager::Save());
    const tavrin::test::LoggedLines log;
    Relaunch();
    Tavrin::Events::Update.Call();
    EXPECT_EQ(log.With("ahead of the clock").size(), c.ahead ? 2u : 0u) << "the start and the showing";
    EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), c.ahead ? 1 : 2);
    EXPECT_EQ(MissionsManager::GetNextMissionsTime(), start + 86400);
    EXPECT_EQ(MissionsManager::IsAutoShowNeeded(), !c.ahead);
    // Saved as now: the next start neither warns nor waits for the old time.
    Relaunch();
    Tavrin::Events::Update.Call();
    EXPECT_EQ(StorageManager::GetInt(MissionsManager::missionsCreateTimeStorageKey), start);
    EXPECT_EQ(log.With("ahead of the clock").size(), c.ahead ? 2u : 0u);
    now = start + 86400;
    Tavrin::Events::Update.Call();
    EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), c.ahead ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(SavedTimes, MissionsClockTest,
                         ::testing::ValuesIn(tavrin::test::SavedTimesAround(1'700'000'000)),
                         tavrin::test::SavedTimeName);

// Times are read back as the game writes them (an integer, or text past 32 bits): a restart
// logs no mismatch and copies no save aside.
TEST_F(MissionsStorageTest, ARestartReadsTheSavedTimesWithoutAMismatch) {
    for (const std::int64_t start : {std::int64_t{1'700'000'000}, std::int64_t{4'102'444'800}}) {
        SCOPED_TRACE(start);
        Fresh();
        now = start;
        Start();
        MissionsManager::RegisterAutoShow();
        const tavrin::test::LoggedLines log;
        Relaunch();
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_TRUE(StorageManager::store().mismatchCopy().empty());
        EXPECT_EQ(MissionsManager::GetElapsedTime(), 0);
        EXPECT_FALSE(MissionsManager::IsAutoShowNeeded());
    }
}

// Cycle counters saved at their top stay there at the next list rather than wrapping round, and
// the next mission glider is still one of the locked ones.
TEST_F(MissionsStorageTest, CycleCountersAtTheirTopStayThere) {
    MissionsTest::Content content;
    content.missionGliders = 2;
    StorageManager::SetInt(MissionsManager::missionsCircleCounterStorageKey, INT_MAX);
    StorageManager::SetInt(MissionsManager::passMissionCirclesCounterStorageKey, INT_MIN);
    Start(content);
    EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), INT_MAX);
    EXPECT_NE(ItemsManager::GetNextMissionGlider(), nullptr);
    ReachAll(true);
    MissionsManager::activeMasterMission()->CompleteMission();
    // A passed cycle at the top of the pass counter.
    StorageManager::SetInt(MissionsManager::passMissionCirclesCounterStorageKey, INT_MAX);
    ASSERT_TRUE(StorageManager::Save());
    Relaunch();
    ASSERT_TRUE(MissionsManager::IsAllActiveMissionsCompleted() &&
                MissionsManager::IsMasterMissionsCompleted());
    MissionsManager::CreateNewActiveMissionsList();
    EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), INT_MAX);
    EXPECT_EQ(MissionsManager::GetPassMissionCircles(), INT_MAX);
}

}  // namespace
