/*
 * Drives the global phases from menu to finish and checks which screen and popup the UI machine
 * ends up with. Each test sets flags on FakeGame and then enters a phase through StatesManager;
 * the flags come first because the entry picks its screen and popup from them, at once or after a
 * wait. Step moves the time for those waits. Results are read back as state names, where "null"
 * stands for no popup.
 */
#include "game/ui/controllers/ui_state_machine.h"

#include <string>

#include "game/phases/states_manager.h"
#include "game/ui/controllers/flow_scene.h"

namespace {

using Tavrin::Application::Managers::StatesManager;
using tavrin::test::FakeGame;

// Keeps linkPopupStandIns as FlowScene sets it, so the missions, daily-reward and parachute popups
// can open in these tests.
class UIStateMachineTest : public tavrin::test::FlowScene {};

// The shipped content has no missions, daily-reward or parachute popup yet.
class UIStateMachineWithoutPopupsTest : public tavrin::test::FlowScene {
  protected:
    // Cleared in the constructor because GoogleTest runs it before SetUp, so whatever SetUp builds
    // already finds the flag off.
    UIStateMachineWithoutPopupsTest() { linkPopupStandIns = false; }
};

TEST_F(UIStateMachineWithoutPopupsTest, APopupWithNothingToShowIsNeverOpened) {
    // Opened, it would hide the menu's panels and show nothing in their place.
    FakeGame::missionsDue = FakeGame::rewardsDue = FakeGame::parachuteDue = true;
    StatesManager::globalStateMachine().Init<Phases::Menu>();
    EXPECT_EQ(screen(), "Menu");
    EXPECT_EQ(popup(), "null");

    FakeGame::missionReady = true;
    StatesManager::ChangeGlobalState<Phases::Game>();
    StatesManager::ChangeGlobalState<Phases::Jetpack>();
    StatesManager::ChangeGlobalState<Phases::Finish>();
    // No Step comes before this check, so the finish has to be entered inside the phase switch.
    // With the popup linked, a ready mission holds even a won finish back by 1 second.
    EXPECT_EQ(screen(), "Finish") << "no wait for a missions popup that cannot come";
    EXPECT_EQ(popup(), "null");
}

// The rules are tried in the order location notice, missions, daily reward, parachute. The notice
// needs both a new location and its setting; with either missing, the choice falls to the next
// rule. In the second row everything is due, yet the notice wins and no popup joins it.
TEST_F(UIStateMachineTest, MenuEntryTakesTheFirstRuleThatHolds) {
    struct Case {
        const char* name;
        bool locationUnlocked, notificationEnabled, missions, rewards, parachute;
        const char* screen;
        const char* popup;
    };
    const Case cases[] = {
        {"nothing due", false, false, false, false, false, "Menu", "null"},
        {"a new location, notice on", true, true, true, true, true, "NewLocationNotification", "null"},
        {"a new location, notice off", true, false, false, false, false, "Menu", "null"},
        {"notice off falls through to missions", true, false, true, false, false, "Menu", "Missions"},
        {"notice on but no new location", false, true, false, true, false, "Menu", "DailyRewards"},
        {"missions before the daily reward", false, false, true, true, true, "Menu", "Missions"},
        {"daily reward before the parachute", false, false, false, true, true, "Menu", "DailyRewards"},
        {"the parachute last", false, false, false, false, true, "Menu", "UnlockParachute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All five flags are written for each row, so nothing due in one row leaks into the next.
        FakeGame::locationUnlocked = c.locationUnlocked;
        FakeGame::notificationEnabled = c.notificationEnabled;
        FakeGame::missionsDue = c.missions;
        FakeGame::rewardsDue = c.rewards;
        FakeGame::parachuteDue = c.parachute;
        StatesManager::globalStateMachine().Init<Phases::Menu>();
        EXPECT_EQ(screen(), c.screen);
        EXPECT_EQ(popup(), c.popup);
        // The stack size also catches a popup left over from an earlier row, which a check of one
        // name could miss.
        EXPECT_EQ(machine().popupsStack().size(), std::string(c.popup) == "null" ? 0u : 1u);
    }
}

TEST_F(UIStateMachineTest, TheNewLocationNoticeHidesItselfIntoThePlainMenu) {
    FakeGame::locationUnlocked = FakeGame::notificationEnabled = true;
    FakeGame::missionsDue = true;
    StatesManager::globalStateMachine().Init<Phases::Menu>();
    ASSERT_EQ(screen(), "NewLocationNotification");
    // Shown in 0.5 s, on screen 1.4 s more, hidden in 0.5 s.
    Step(2.3f);
    EXPECT_EQ(screen(), "NewLocationNotification");
    // The notice takes 0.5 + 1.4 + 0.5 = 2.4 seconds in all. The first step stops 0.1 short of
    // that and this one ends 0.1 past it.
    Step(0.2f);
    EXPECT_EQ(screen(), "Menu");
    // missionsDue is still set, so this fails if the menu that follows the notice runs the popup
    // rules again.
    EXPECT_EQ(popup(), "null") << "the missions wait for a later menu entry";
}

TEST_F(UIStateMachineTest, PhaseEntriesSwitchScreensAndTheFinishWaitsByCase) {
    struct Case {
        const char* name;
        bool won, onFoot, missionReady;
        float seconds;  // until the finish screen; 0: inside the phase switch
        const char* popup;
    };
    // The waits add up: 1.0 second for a ready mission and 1.2 for a loss on foot, hence 2.2 for
    // both. Being on foot counts only after a loss, as the first row is on foot too and has no
    // wait.
    const Case cases[] = {
        {"won, no mission", true, true, false, 0.f, "null"},
        {"lost with a vehicle, no mission", false, false, false, 0.f, "null"},
        {"won, a mission ready", true, false, true, 1.0f, "Missions"},
        {"lost on foot", false, true, false, 1.2f, "null"},
        {"lost on foot, a mission ready", false, true, true, 2.2f, "Missions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGame::won = c.won;
        FakeGame::onFoot = c.onFoot;
        FakeGame::missionReady = c.missionReady;
        StatesManager::globalStateMachine().Init<Phases::Menu>();
        StatesManager::ChangeGlobalState<Phases::Game>();
        EXPECT_EQ(screen(), "Game");
        StatesManager::ChangeGlobalState<Phases::Jetpack>();
        EXPECT_EQ(screen(), "Jetpack");
        EXPECT_TRUE(StatesManager::IsUiStatePreFinish());
        StatesManager::ChangeGlobalState<Phases::Finish>();
        if (c.seconds > 0.f) {
            EXPECT_EQ(screen(), "Jetpack");
            // Checks just before and just after the due time: for 2.2 seconds the screen is read
            // at 2.15 and again at 2.25.
            Step(c.seconds - 0.05f);
            EXPECT_EQ(screen(), "Jetpack") << "not before its time";
            Step(0.1f);
        }
        EXPECT_EQ(screen(), "Finish");
        EXPECT_EQ(popup(), c.popup);
        EXPECT_TRUE(StatesManager::IsUIStateFinish());
        EXPECT_FALSE(machine().isFinishEntryPending());
    }
}

// The phases ask the UI machine by state type; each question is true on its own screen alone.
TEST_F(UIStateMachineTest, EachStateQueryAnswersOnItsOwnScreenOnly) {
    struct Case {
        const char* screen;
        bool menu, store, finish, preFinish;
    };
    const Case cases[] = {
        {"Menu", true, false, false, false},   {"Store", false, true, false, false},
        {"Finish", false, false, true, false}, {"Jetpack", false, false, false, true},
        {"Game", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The screen is changed on the UI machine itself, with no phase change, so the answers
        // have to come from the UI state.
        machine().ChangeScreen(c.screen);
        ASSERT_EQ(screen(), c.screen);
        EXPECT_EQ(StatesManager::IsUIStateMenu(), c.menu);
        EXPECT_EQ(StatesManager::IsUIStateStore(), c.store);
        EXPECT_EQ(StatesManager::IsUIStateFinish(), c.finish);
        EXPECT_EQ(StatesManager::IsUiStatePreFinish(), c.preFinish);
    }
}

TEST_F(UIStateMachineTest, AResetCancelsAPendingFinishEntry) {
    FakeGame::won = false;
    FakeGame::onFoot = true;
    FakeGame::missionReady = true;
    PlayToFinish();
    Step(0.5f);
    ASSERT_TRUE(machine().isFinishEntryPending());
    // The reset brings the menu; the old finish must not come over it.
    Tavrin::Events::RequestReset();
    EXPECT_EQ(screen(), "Menu");
    EXPECT_FALSE(machine().isFinishEntryPending());
    // Runs past the 1.7 seconds that were left of the wait, so a finish entry that survived the
    // reset would show up here.
    Step(3.f);
    EXPECT_EQ(screen(), "Menu");
    EXPECT_EQ(popup(), "null");
}

TEST_F(UIStateMachineTest, TheDelayedFinishWaitsForTheRateScreenToLeave) {
    FakeGame::missionReady = true;
    PlayToFinish();
    // The rate screen opens right after the phase switch and stays past the finish's wait.
    machine().ChangeScreen("Rate");
    Step(1.5f);
    EXPECT_EQ(screen(), "Rate") << "the finish does not replace the rate screen";
    EXPECT_TRUE(machine().isFinishEntryPending());
    // The rate screen's end: back to the screen before it.
    machine().BackToPreviousScreen();
    // Going back from the rate screen stays within the phase, unlike going back from the finish
    // screen, which enters the menu phase.
    EXPECT_TRUE(StatesManager::IsGlobalStateFinish()) << "closing the rate screen left the phase alone";
    // The wait ran out behind the rate screen and does not start over, so the finish follows
    // within 0.2 seconds.
    Step(0.2f);
    EXPECT_EQ(screen(), "Finish");
    EXPECT_EQ(popup(), "Missions");
}

// Going back from the finish changes the global phase, and the menu comes with that change.
TEST_F(UIStateMachineTest, ClosingTheFinishScreenGoesToTheMenuPhase) {
    PlayToFinish();
    ASSERT_EQ(screen(), "Finish");
    machine().BackToPreviousScreen();
    EXPECT_TRUE(StatesManager::IsGlobalStateMenu());
    EXPECT_EQ(screen(), "Menu");
    EXPECT_TRUE(machine().ContainsState("Location"));
}

}  // namespace
