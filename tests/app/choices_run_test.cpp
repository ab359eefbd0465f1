/*
 * Plays the game twice over the same data folder: the first run makes choices in the store, the
 * upgrades and the settings by scripted taps, and the second reads them back. Each script is a
 * list of steps played in order, and the steps' lambdas write into locals of the test, which
 * therefore have to outlive Play. The coin balance noted after the purchase in the first run is
 * what the second run has to find.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/managers/canvas_manager.h"
#include "framework/services/music.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/progression/items/base_group.h"
#include "game/progression/items/items_manager.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/ui/store/store.h"
#include "game/ui/store/store_element.h"
#include "game/ui/store/store_tab.h"
#include "support/game_run.h"
#include "support/scripted_run.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Managers::CharactersManager;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::ItemsManager;
using tavrin::test::ScriptedRun;
using Step = ScriptedRun::Step;

// The store's cell for item `i` of the first page of the first tab (the gliders).
const engine::SceneObject* GliderCell(int i) {
    // Each link may be missing while the store is not built or has no pages, so each is checked
    // and the answer is null instead of a failed access. An index past the page's cells gives null
    // as well.
    const auto* canvas = Tavrin::Managers::CanvasManager::canvas();
    const engine::SceneObject* store = canvas ? canvas->object().FindChild("store") : nullptr;
    const auto* screen = store ? store->GetComponent<Tavrin::Application::Screens::Store>() : nullptr;
    if (screen == nullptr || screen->storeTabs.empty() || screen->storeTabs[0]->storePages.empty())
        return nullptr;
    const auto& cells = screen->storeTabs[0]->storePages[0]->storeElements;
    return i < static_cast<int>(cells.size()) ? &cells[static_cast<std::size_t>(i)]->object() : nullptr;
}

// Takes the added steps by value so that they can be moved into the script instead of copied.
void Append(std::vector<Step>& script, std::vector<Step> more) {
    for (Step& s : more) script.push_back(std::move(s));
}

// A player some races in (level 4, coins saved, a second glider won, the day's popups seen) opens
// the store and picks that glider, buys a boost level with coins, switches the music off in the
// settings and closes the game. The next start-up reads every choice back, and its racer wears the
// glider.
TEST(ChoicesRun, TheStoreTheUpgradeAndTheSettingsAreSavedAndReadBack) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-choices-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    auto save = tavrin::test::QuietMenu();
    // Adds this test's values behind those of QuietMenu. Gliders1 is the item with index 1, the
    // same one that GliderCell(1) taps and the second run expects as selected.
    save.insert(save.end(), {{"values.level", 4},
                             {"values.currency", 1000},
                             {"ItemState_Gliders1", 1},
                             {"upgrade-free-state-Tavrin.Application.Managers.BoostUpgrade", 0},
                             {"upgrade-free-state-Tavrin.Application.Managers.ScoreUpgrade", 0}});
    tavrin::test::WriteSave(data, save);

    // Both start at the same value, so the comparison after the run fails if neither balance was
    // read.
    int coinsBefore = -1, coinsAfterBuy = -1;
    std::vector<Step> first;
    Append(first, ScriptedRun::TapOn(60, "menu_buttons/store/button"));
    // Passed as a function because the cell does not exist yet while the script is being put
    // together; it has to be looked up during the run.
    Append(first, ScriptedRun::TapOn(60, [] { return GliderCell(1); }));
    Append(first, ScriptedRun::TapOn(30, "store/viewBG/returnButton"));
    // The store closes through a reset into the menu; the cards show after it.
    first.push_back({120, [&](engine::HeadlessPlatform&) { coinsBefore = CurrencyManager::Get(); }});
    Append(first, ScriptedRun::TapOn(1, "upgrades/bottom/background/boost/buttonNormal"));
    // Read in a step of its own after the tap, so that the purchase has been handled by then.
    first.push_back({60, [&](engine::HeadlessPlatform&) { coinsAfterBuy = CurrencyManager::Get(); }});
    Append(first, ScriptedRun::TapOn(1, "settings_button/settingsButton"));
    Append(first, ScriptedRun::TapOn(40, "settings/foreground/music/toggle"));
    first.push_back({30, [](engine::HeadlessPlatform& platform) { platform.PushKey(engine::Key::Escape); }});
    // Quit has to be the last step, since it closes the game that plays the script.
    first.push_back(
        {40, [](engine::HeadlessPlatform& platform) { platform.Push({engine::PlatformEvent::Type::Quit}); }});
    ScriptedRun run;
    // These are ASSERTs because the second run proves nothing unless the first ended well and got
    // through its whole script.
    ASSERT_EQ(run.Play(data, std::move(first)), 0);
    ASSERT_TRUE(run.scriptDone());
    EXPECT_GT(coinsBefore, coinsAfterBuy) << "the boost level was paid for with coins";

    // The start values differ from the ones expected below, music included, so a step that did not
    // run cannot pass the checks.
    int glider = -1, boostLevel = -1, coins = -1;
    bool music = true;
    std::string playerGlider;
    // A single step reads everything while the game is still up and only then asks it to quit.
    std::vector<Step> second{{60, [&](engine::HeadlessPlatform& platform) {
                                  glider = ItemsManager::GetGroup("Gliders").GetSelectedItemIndex();
                                  boostLevel = Tavrin::Application::Managers::UpgradesManager::GetUpgrade<
                                                   Tavrin::Application::Managers::BoostUpgrade>()
                                                   .GetCurrentLevel();
                                  coins = CurrencyManager::Get();
                                  music = Tavrin::Music::IsEnabled();
                                  // Without a player the name stays empty and the prefab check
                                  // below fails, instead of the step using a null pointer.
                                  if (const auto* player = CharactersManager::GetPlayer())
                                      playerGlider = std::string(player->GetGliderPrefab());
                                  platform.Push({engine::PlatformEvent::Type::Quit});
                              }}};
    ScriptedRun again;
    ASSERT_EQ(again.Play(data, std::move(second)), 0);
    EXPECT_EQ(glider, 1);
    // Goes further than the selected index: the saved choice must also have reached the racer
    // built in the second run.
    EXPECT_EQ(playerGlider, "Prefabs/Items/Gliders/glider.ember") << "the racer wears the chosen glider";
    EXPECT_EQ(boostLevel, 2);
    // Equality with the balance after the purchase shows that the price was saved and that the
    // restart neither paid nor charged anything.
    EXPECT_EQ(coins, coinsAfterBuy);
    EXPECT_FALSE(music);
    fs::remove_all(data);
}

}  // namespace
