/*
 * Pins down which game event moves which mission type, by how much and under what condition. The
 * first test walks a table whose rows name a mission class, raise one event and give the value
 * expected afterwards, while all the regular types are in progress together. Events are raised
 * directly, and what the racers would report comes from the fixture's static racePosition and
 * trackPosition, which a row sets before it raises. The second test puts one mission in each state
 * outside InProgress and checks that its event leaves it alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>

#include "framework/core/events.h"
#include "game/events.h"
#include "game/progression/missions/mission_types.h"
#include "game/progression/missions/missions_fixture.h"
#include "game/progression_events.h"
#include "game/racer_events.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/settings/level.h"
#include "game/world_events.h"

namespace {

using namespace Tavrin::Application::Managers;
using Tavrin::ItemData;
using tavrin::test::MissionsTest;

using MissionTypesTest = MissionsTest;

// A level of 1300 units is being played.
void PlayLevelOf1300() {
    auto level = std::make_shared<Tavrin::Application::Settings::Level>();
    level->SetDistance(1300);
    LevelsManager::SetCurrentLevel(level);
}

// Raises the event directly instead of unlocking through ItemsManager. The id joins group and
// index, so Unlock("Jetpacks", 2) sends the group Jetpacks, the id Jetpacks.2 and the index 2.
void Unlock(const char* group, int index) {
    Tavrin::Events::ItemUnlocked.Call(
        ItemData{group, std::string(group) + "." + std::to_string(index), index});
}

TEST_F(MissionTypesTest, EachTypeCountsItsEventWithItsAmountAndFilter) {
    using Game = Tavrin::Application::Events;
    using Framework = Tavrin::Events;
    // The class is held as a type_index so that one loop can look up missions of different types
    // at run time. The expected number is the whole value after one raise, not a step on top of
    // earlier rows.
    struct Case {
        const char* name;
        std::type_index type;
        std::function<void()> raise;
        float expected;
    };
    const Case cases[] = {
        {"a coin", typeid(CollectCoins),
         [] { Tavrin::Application::WorldEvents::CoinCollected.Call(nullptr); }, 1},
        {"a location", typeid(CompleteLocation), [] { Game::LocationChanged.Call(); }, 1},
        {"a win in first place", typeid(CompleteRaces), [] { Framework::LevelSucceed.Call(3, 0); }, 1},
        {"a win in second place", typeid(CompleteRaces),
         [] {
             // Set inside the callable, because the loop puts the position back to 1 before each
             // row, and ahead of the event, because the mission reads it while the call is
             // handled.
             racePosition = 2;
             Framework::LevelSucceed.Call(3, 0);
         },
         0},
        {"a loss is no win", typeid(CompleteRaces), [] { Framework::LevelFailed.Call(3, 0); }, 0},
        {"a win in second place finishes", typeid(FinishRaces),
         [] {
             racePosition = 2;
             Framework::LevelSucceed.Call(3, 0);
         },
         1},
        {"a loss does not finish", typeid(FinishRaces), [] { Framework::LevelFailed.Call(3, 0); }, 0},
        {"a won race flies its distance", typeid(FlyDistance),
         [] {
             // A win counts the level's own 1300 units, even though the racer is already at 1450.
             trackPosition = 1450;
             Framework::LevelSucceed.Call(3, 0);
         },
         1300},
        {"a lost race flies to where it ended", typeid(FlyDistance),
         [] {
             trackPosition = 640.5f;
             Framework::LevelFailed.Call(3, 0);
         },
         640.5f},
        {"a loss before the zero point takes off", typeid(FlyDistance),
         [] {
             // There is no clamp at zero: a loss behind the zero point takes the value from 0 down
             // to -12.5.
             trackPosition = -12.5f;
             Framework::LevelFailed.Call(3, 0);
         },
         -12.5f},
        {"the jetpack's way past the finish", typeid(FlyDistanceOnJetpack),
         [] {
             // Only the part beyond the level's length counts: 1450 - 1300 = 150.
             trackPosition = 1450;
             Framework::LevelSucceed.Call(3, 0);
         },
         150},
        {"a balloon", typeid(ExplodeBalloons),
         [] { Tavrin::Application::WorldEvents::AerostatBlowFromPlayer.Call(nullptr); }, 1},
        {"a balloon nobody blew", typeid(ExplodeBalloons),
         [] { Tavrin::Application::WorldEvents::AerostatBlow.Call(nullptr); }, 0},
        {"a barrel", typeid(ExplodeBarrels),
         [] { Tavrin::Application::WorldEvents::BarrelBlowFromPlayer.Call(nullptr); }, 1},
        {"a bot's barrel", typeid(ExplodeBarrels),
         [] { Tavrin::Application::WorldEvents::BarrelBlow.Call(nullptr); }, 0},
        {"a mine", typeid(ExplodeMines),
         [] { Tavrin::Application::WorldEvents::MineBlowFromPlayer.Call(nullptr); }, 1},
        {"a drum", typeid(HitDrums),
         [] { Tavrin::Application::RacerEvents::PlayerCollidedWithDrum.Call(nullptr); }, 1},
        {"a physics object", typeid(HitObjects), [] { Game::PlayerHitedPhysicObject.Call(); }, 1},
        {"the wings", typeid(OpenWings),
         [] { Tavrin::Application::RacerEvents::PlayerFlyStarted.Call(nullptr); }, 1},
        {"a ring", typeid(UseAirBoost), [] { Game::PlayerBoostedOnRing.Call(); }, 1},
        {"a ground boost", typeid(UseGroundBoost), [] { Game::PlayerBoostedOnGroundBoost.Call(); }, 1},
        {"a ground boost is no ring", typeid(UseAirBoost), [] { Game::PlayerBoostedOnGroundBoost.Call(); },
         0},
        {"an upgrade", typeid(UseUpgrades),
         [] { Tavrin::Application::ProgressionEvents::UpgradeUpgraded.Call(nullptr); }, 1},
        {"a progress glider", typeid(UnlockGlider), [] { Unlock("Gliders", 1); }, 1},
        {"a daily glider", typeid(UnlockGlider), [] { Unlock("DailyGliders", 0); }, 1},
        {"a mission glider", typeid(UnlockGlider), [] { Unlock("MissionGliders", 0); }, 1},
        {"a driver is no glider", typeid(UnlockGlider), [] { Unlock("Drivers", 1); }, 0},
        {"a jetpack is no glider", typeid(UnlockGlider), [] { Unlock("Jetpacks", 1); }, 0},
        {"a jetpack", typeid(UnlockJetpack), [] { Unlock("Jetpacks", 2); }, 1},
        {"a driver is no jetpack", typeid(UnlockJetpack), [] { Unlock("Drivers", 1); }, 0},
        {"a glider is no jetpack", typeid(UnlockJetpack), [] { Unlock("Gliders", 2); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Fresh leaves these two statics alone, so a place or position set by the previous row
        // would carry over without the reset here.
        racePosition = 1;
        trackPosition = 0;
        // Every type in the day's cycle.
        MissionsTest::Content content;
        for (const auto& missions : {tavrin::test::RegularMissions(), tavrin::test::OtherMissions()})
            for (const auto& [file, type] : missions) content.sequence.push_back(file);
        // The window covers all 17 entries, so the type of any row is active, and no entry can
        // repeat within a cycle.
        content.activeMissionsCount = static_cast<int>(content.sequence.size());
        // Far above what any row adds; at the default target of 3 the 1300 units would be clamped
        // to 3.
        content.reachValue = 100000;
        content.missionGliders = 2;
        Start(content);
        PlayLevelOf1300();
        // The reference is read again after Relaunch, so the test relies on the mission object
        // outliving the restart; Relaunch keeps the asset folder open.
        BaseMission& mission = MissionsManager::GetMission(c.type);
        // Without this check the rows that expect 0 would also pass on a mission that never
        // started.
        ASSERT_TRUE(mission.IsMissionActivated());
        // Counted once after a restart, which listens again from the stored state.
        MissionsManager::Save();
        // Should the old listener stay on beside the new one, a single coin would count 2 instead
        // of 1.
        Relaunch();
        PlayLevelOf1300();
        c.raise();
        EXPECT_FLOAT_EQ(mission.GetCurrentValue(), c.expected);
    }
}

TEST_F(MissionTypesTest, EventsChangeNothingOutsideInProgress) {
    struct Case {
        const char* name;
        MissionState state;
    };
    const Case cases[] = {{"not in the cycle", MissionState::None},
                          {"ready", MissionState::Ready},
                          {"claimed", MissionState::Completed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Start();
        auto& mission = MissionsManager::GetMission<HitObjects>();  // not in the first window
        // A mission leaves None only by activation, and FinishMission then takes it to Ready
        // without an event being counted. The claimed case needs both steps first, since only a
        // Ready mission can be claimed.
        if (c.state != MissionState::None) {
            mission.ActivateMission();
            mission.FinishMission();
        }
        if (c.state == MissionState::Completed) mission.CompleteMission();
        const float before = mission.GetCurrentValue();
        Tavrin::Application::Events::PlayerHitedPhysicObject.Call();
        EXPECT_EQ(mission.GetMissionState(), c.state);
        EXPECT_EQ(mission.GetCurrentValue(), before);
        // Ready and Completed missions still listen, so there the unchanged value is owed to the
        // state check and not to a missing subscription.
        EXPECT_EQ(mission.IsSubscribed(), c.state != MissionState::None);
    }
}

}  // namespace
