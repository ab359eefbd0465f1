/*
 * Checks the menu panels through a running interface: cases set the fake facts, enter a state,
 * advance time with Step, then compare texts, visibility, cell states and the current screen.
 * Cases that loop over several settings call Restart first, set the facts next and enter the menu
 * last, so the panels show with that round's values. Timing checks add up successive Steps, so
 * changing one Step shifts the checks after it.
 */
#include "game/ui/panels/menu/locations.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/render_assets.h"
#include "framework/managers/pools_manager.h"
#include "framework/templates/component_types.h"
#include "game/progression/economy/currency_manager.h"
#include "game/ui/menu/menu_fixture.h"
#include "game/ui/panels/menu/menu_facts.h"
#include "game/world_events.h"
#include "support/allocation_counter.h"

namespace {

using Tavrin::Application::Entities::LocationsLevelElement;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Settings::CharacterVehicleType;
using tavrin::test::CellState;
using tavrin::test::FakeGame;
using tavrin::test::FakeMenu;
using tavrin::test::MenuPanelsTest;

// The balance runs 0, 250, 12300 and 13100, so both the plain form and the shortened one with a
// single decimal are covered. The plain adds are read back with no Step between, which means the
// text has to change within the call itself.
TEST_F(MenuPanelsTest, CoinCounterFollowsTheBalance) {
    EnterMenu();
    ASSERT_TRUE(Shown("currency"));
    EXPECT_EQ(TextOf("currency/text"), "0");
    CurrencyManager::Add(250);
    EXPECT_EQ(TextOf("currency/text"), "250");
    CurrencyManager::Add(12050);
    EXPECT_EQ(TextOf("currency/text"), "12.3K");
    // Flights of the game end on the counter's point.
    EXPECT_EQ(CurrencyManager::currencyParticlesFinishPoint(),
              Find("currency/particlesPoint")->GetComponent<Tavrin::Entities::Node>());
    // Unlike Add, this one is given a node to start from and takes time to arrive, so the text is
    // read only after three seconds.
    CurrencyManager::AddWithAnimation(800, *Find("menu_buttons")->GetComponent<Tavrin::Entities::Node>());
    Step(3.f);
    EXPECT_EQ(TextOf("currency/text"), "13.1K") << "the animated add lands on the counter";
    // A picked coin bumps the icon, which comes back to rest.
    Tavrin::Application::WorldEvents::CoinCollected.Call(nullptr);
    // Read straight after the event, before time moves: the icon has to jump to 1.2 at once and be
    // back at 1 within 0.2 s.
    auto* icon = Find("currency/icon")->GetComponent<Tavrin::Entities::Node>();
    EXPECT_FLOAT_EQ(icon->GetScaleX(), 1.2f);
    Step(0.2f);
    EXPECT_FLOAT_EQ(icon->GetScaleX(), 1.f);
}

TEST_F(MenuPanelsTest, KeyIconsShowTheKeysHeld) {
    for (int keys : {0, 1, 2, 3}) {
        SCOPED_TRACE(keys);
        Restart();
        FakeMenu::keys = keys;
        EnterMenu();
        ASSERT_TRUE(Shown("keys"));
        // Icons fill from index 0: with two keys held, key0 and key1 are lit and key2 is not.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Active("keys/keys/key" + std::to_string(i) + "/foreground"), i < keys) << i;
    }
}

TEST_F(MenuPanelsTest, KeysAndSettingsOnTheFinishScreenDependOnTheChest) {
    struct Case {
        bool chest;
        bool keys, settings;
    };
    // The two panels swap on the finish screen: a chest leaves settings up and keys hidden, no
    // chest the reverse. In the menu both show either way.
    for (const Case c : {Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(c.chest ? "chest available" : "no chest");
        Restart();
        FakeGame::chest = c.chest;
        EnterMenu();
        EXPECT_TRUE(Shown("keys"));
        EXPECT_TRUE(Shown("settings_button"));
        PlayToFinish();
        Step(1.f);
        ASSERT_EQ(screen(), "Finish");
        EXPECT_EQ(Shown("keys"), c.keys);
        EXPECT_EQ(Shown("settings_button"), c.settings);
    }
}

TEST_F(MenuPanelsTest, PickedKeyShowsTheKeysForASecond) {
    using Tavrin::Application::Managers::StatesManager;
    EnterMenu();
    StatesManager::ChangeGlobalState<Phases::Game>();
    // Lets the keys panel from the menu finish hiding, so a later sighting can only come from the
    // pickup.
    Step(0.5f);
    ASSERT_FALSE(Shown("keys"));
    Tavrin::Application::Events::KeyCollected.Call();
    // Time since the pickup after each Step below: 0.65, 0.75, 1.60 and 1.75 s, which brackets the
    // show at 0.7 and the hide at 1.7.
    Step(0.65f);
    EXPECT_FALSE(Shown("keys")) << "not before 0.7 s";
    Step(0.1f);
    EXPECT_TRUE(Shown("keys"));
    Step(0.85f);
    EXPECT_TRUE(Shown("keys")) << "still up at 1.6 s";
    Step(0.15f);
    EXPECT_FALSE(Shown("keys")) << "gone after 1.7 s";
    // A key picked up again while the panel shows keeps it up for its own second.
    Step(1.f);
    Tavrin::Application::Events::KeyCollected.Call();
    Step(1.f);
    // The second pickup comes 1 s after the first and the check 1 s after that. At 2.0 s the first
    // pickup's hide, due at 1.7, has passed, while the second's own show lasts from 1.7 to 2.7.
    Tavrin::Application::Events::KeyCollected.Call();
    Step(1.f);
    EXPECT_TRUE(Shown("keys")) << "the second pickup's show is not cut by the first's hide";
}

TEST_F(MenuPanelsTest, SettingsStayUntappableOnTheFinishWhileAnUnlockWaits) {
    for (bool unlock : {false, true}) {
        SCOPED_TRACE(unlock);
        Restart();
        // The settings button is on the finish screen only when a chest is available, so both
        // rounds need one; only the unlock differs.
        FakeGame::chest = true;
        FakeGame::unlockReady = unlock;
        EnterMenu();
        EXPECT_TRUE(Tappable("settings_button/settingsButton"));
        PlayToFinish();
        Step(1.f);
        ASSERT_TRUE(Shown("settings_button"));
        EXPECT_EQ(Tappable("settings_button/settingsButton"), !unlock);
    }
}

TEST_F(MenuPanelsTest, LevelNumberIsTheCurrentLevel) {
    FakeMenu::level = 27;
    EnterMenu();
    EXPECT_EQ(TextOf("level/currentLevelText"), "27");
}

TEST_F(MenuPanelsTest, StripCellsAreDoneCurrentAndAheadAroundTheCurrentLevel) {
    using S = CellState;
    struct Case {
        const char* name;
        int first, count, level;
        std::vector<S> states;
    };
    // A strip covers levels first to first + count - 1. For first 6 and count 5 that is 6 to 10,
    // so level 8 is the cell at index 2, with two complete before it and two coming after.
    const Case cases[] = {
        // The first cell is the location's first level itself: a 1-based level number.
        {"middle of a location", 6, 5, 8, {S::Complete, S::Complete, S::Current, S::Coming, S::Coming}},
        {"first level", 6, 5, 6, {S::Current, S::Coming, S::Coming, S::Coming, S::Coming}},
        {"last level", 6, 5, 10, {S::Complete, S::Complete, S::Complete, S::Complete, S::Current}},
        {"the game's first level", 1, 3, 1, {S::Current, S::Coming, S::Coming}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        FakeMenu::first = c.first;
        FakeMenu::count = c.count;
        FakeMenu::level = c.level;
        EnterMenu();
        EXPECT_EQ(CellStates(), c.states);
        auto* content = Find("locations_progress/background/content")->GetComponent<Tavrin::Entities::Node>();
        // The spacing is counted once per cell, not only between cells: five cells give 600, where
        // four gaps would give 580.
        EXPECT_FLOAT_EQ(content->GetWidth(), c.count * 120.f) << "cells of 100 and 20 between";
        for (LocationsLevelElement* cell : Cells())
            EXPECT_EQ(cell->runningContainer()->object().activeSelf(), true);
    }
}

TEST_F(MenuPanelsTest, StripCellsAreGivenBackWhenTheStripHides) {
    using Tavrin::Application::Managers::StatesManager;
    FakeMenu::count = 5;
    EnterMenu();
    ASSERT_EQ(Cells().size(), 5u);
    StatesManager::ChangeGlobalState<Phases::Game>();
    Step(0.5f);
    EXPECT_TRUE(Cells().empty());
    StatesManager::ChangeGlobalState<Phases::Menu>();
    Step(0.5f);
    // An exact count also catches cells left over from the first show, which would make ten.
    EXPECT_EQ(Cells().size(), 5u) << "shown again, the strip has its cells once";
}

TEST_F(MenuPanelsTest, ComingCellsShowWhatTheirLevelBrings) {
    using T = CharacterVehicleType;
    FakeMenu::first = 1;
    FakeMenu::count = 4;
    FakeMenu::level = 1;
    // These are levels 1 to 4 in order. None yields a small cell with the driver notification,
    // Parachute a small one with its own notification, and Glider a large one with neither.
    FakeMenu::types = {T::Glider, T::None, T::Parachute, T::Glider};
    EnterMenu();
    const std::vector<LocationsLevelElement*> cells = Cells();
    ASSERT_EQ(cells.size(), 4u);
    struct Expect {
        bool small, large, parachute, driver;
    };
    const Expect expected[] = {
        {false, true, false, false},  // current, a glider level: large, no notification
        {true, false, false, true},
        {true, false, true, false},
        {false, true, false, false},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::SceneObject& running = cells[i]->runningContainer()->object();
        // Reads the child's own flag, not whether its parents are active; the child must exist
        // under the running container.
        const auto active = [&running](std::string_view child) {
            return running.FindChild(child)->activeSelf();
        };
        EXPECT_EQ(active("backgroundSmall"), expected[i].small);
        EXPECT_EQ(active("backgroundLarge"), expected[i].large);
        EXPECT_EQ(active("notificationParachute"), expected[i].parachute);
        EXPECT_EQ(active("notificationDriver"), expected[i].driver);
    }
}

TEST_F(MenuPanelsTest, WonLevelTurnsCompleteOnce) {
    for (bool presented : {false, true}) {
        SCOPED_TRACE(presented ? "already presented" : "first time");
        Restart();
        // The strip holds levels 1 to 3, so the won level 2 is the cell at index 1.
        FakeMenu::first = 1;
        FakeMenu::count = 3;
        FakeMenu::level = 2;
        FakeMenu::won = true;
        FakeMenu::presented = presented;
        EnterMenu();
        // With the half second in EnterMenu this is 0.6 s after entry: a win not yet presented
        // still shows as Current, and one presented earlier is Complete already.
        Step(0.1f);
        const CellState now = presented ? CellState::Complete : CellState::Current;
        EXPECT_EQ(CellStates()[1], now);
        Step(1.f);
        EXPECT_EQ(CellStates()[1], CellState::Complete);
        // The first round counts one call and the second expects none, so the counter has to start
        // from 0 again after Restart.
        EXPECT_EQ(FakeMenu::presents, presented ? 0 : 1);
    }
}

TEST_F(MenuPanelsTest, MenuButtonsMoveTheInterface) {
    struct Case {
        const char* button;
        const char* screen;
        const char* popup;
    };
    const Case cases[] = {
        {"menu_buttons/holder/button/open/missions", "Menu", "Missions"},
        {"menu_buttons/holder/button/open/dailyRewards", "Menu", "DailyRewards"},
        {"menu_buttons/store/button", "Store", "null"},
        {"settings_button/settingsButton", "Menu", "Settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Restart();
        EnterMenu();
        // The side buttons are in the holder's drawer.
        if (std::string_view(c.button).starts_with("menu_buttons/holder/")) {
            // The drawer has to be opened and given time to move before the buttons inside it can
            // be tapped.
            Tap("menu_buttons/holder/button");
            Step(0.8f);
        }
        // Checked before the tap so that a covered or disabled button fails here and not as a
        // wrong screen.
        ASSERT_TRUE(Tappable(c.button));
        Tap(c.button);
        EXPECT_EQ(screen(), c.screen);
        EXPECT_EQ(popup(), c.popup);
    }
}

TEST_F(MenuPanelsTest, StoreButtonSlidesInFromTheRight) {
    using Tavrin::Application::Managers::StatesManager;
    // Init is called directly because EnterMenu also steps half a second, and the starting offset
    // of 200 would be gone by then.
    StatesManager::globalStateMachine().Init<Phases::Menu>();
    auto* store = Find("menu_buttons/store/button")->GetComponent<Tavrin::Entities::Node>();
    EXPECT_FLOAT_EQ(store->GetLocalPositionX(), 200.f);
    Step(0.5f);
    EXPECT_NEAR(store->GetLocalPositionX(), 0.f, 1e-3f);
}

TEST_F(MenuPanelsTest, ShownMenuAllocatesNothingPerFrame) {
    FakeMenu::first = 6;
    FakeMenu::level = 8;
    FakeMenu::keys = 2;
    EnterMenu();
    // Gives the entry animations time to run before the count is taken, so only the menu at rest
    // is measured.
    Step(1.f);
    const std::size_t before = tavrin::test::AllocationCount();
    Step(2.f);
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u) << "the current cell pulses without allocating";
}

}  // namespace
