/*
 * Plays a race from a prepared save and checks the chest room both by its events and by the file
 * it leaves. Handlers count opened chests and restored keys and follow the coin balance during
 * RunGame, whose callback reads ChestManager's counts. Those are then compared with the values
 * parsed from prefs.json.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/events.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Managers::ChestManager;
using Tavrin::Application::Managers::CurrencyManager;
using GameEvents = Tavrin::Application::Events;

// The fallback for a missing key is a value the equality checks below do not expect, so a key that
// was never written does not pass as 0.
int Saved(const nlohmann::json& values, const std::string& key) {
    return values.contains(key) ? values.at(key).at("int").get<int>() : -1000;
}

}  // namespace

// A save holding three keys: the first race's finish offers the chest room, the autoplay opens its
// chests through taps, and what the room paid and spent is on disk afterwards.
TEST(ChestRun, TheAutoplayOpensChestsAtTheFinishAndTheSaveKeepsThem) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-chest-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    tavrin::test::WriteSave(data, {{"values.keys", 3}});
    int opened = 0, restored = 0, roomCoins = 0, coinsAtEntry = 0;
    auto open = GameEvents::ChestOpened.Add([&] { ++opened; });
    auto restore = GameEvents::KeysRestored.Add([&] { ++restored; });
    // The balance as the room is entered (the level's own coins are paid behind it, later).
    auto clicked = GameEvents::ChestClicked.Add([&] {
        // Each click before the first opening overwrites the balance, so the last one counts and
        // the first chest's coins are included in roomCoins.
        if (opened == 0) coinsAtEntry = CurrencyManager::Get();
    });
    auto changed = GameEvents::CurrencyChanged.Add([&] {
        if (opened > 0) roomCoins = CurrencyManager::Get() - coinsAtEntry;
    });
    // Neither start value can pass for a result: if the callback did not run, the check for 0
    // shows would fail.
    int shows = -2, keys = -2;
    const int exitCode = tavrin::test::RunGame(TAVRIN_ASSET_DIR, data, 1, [&] {
        shows = ChestManager::GetCurrentShowCount();
        keys = ChestManager::GetCurrentKeysCount();
    });
    // The handlers refer to locals and come off before the ASSERT, which may leave the test early.
    GameEvents::ChestOpened -= open;
    GameEvents::KeysRestored -= restore;
    GameEvents::ChestClicked -= clicked;
    GameEvents::CurrencyChanged -= changed;
    ASSERT_EQ(exitCode, 0);

    EXPECT_GE(opened, 3) << "a turn's three keys are spent on chests";
    // With no, one or two restored turns this expects 3, 6 or 9 chests.
    EXPECT_EQ(opened, 3 * (restored + 1)) << "each turn, first or bought, opens three";
    EXPECT_LE(restored, 2) << "at most two more turns";
    EXPECT_GT(roomCoins, 0) << "the chests paid coins";
    EXPECT_EQ(shows, 0) << "the first visit";

    nlohmann::json values;
    {
        // The inner block closes the file before its folder is removed.
        std::ifstream file(data / "prefs.json");
        values = nlohmann::json::parse(file).at("values");
    }
    EXPECT_EQ(Saved(values, "values.chest.shows"), 0);
    EXPECT_EQ(Saved(values, "values.keys"), keys) << "the spent keys are saved, plus any level key after";
    EXPECT_LT(Saved(values, "values.keys"), 3) << "the keys of the visit are gone";
    fs::remove_all(data);
}
