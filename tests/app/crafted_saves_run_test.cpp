#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/events.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;
using GameEvents = Tavrin::Application::Events;

const std::string kBoostLevel = "Tavrin.Application.Managers.BoostUpgradecurrentLevel";
const std::string kScoreLevel = "Tavrin.Application.Managers.ScoreUpgradecurrentLevel";
const std::string kSpeedLevel = "Tavrin.Application.Managers.SpeedUpgradecurrentLevel";

// A save no game of ours wrote, its numbers at the ends of the range and past them, plays a race
// and, with its keys, the chest room, and ends with the save's numbers in range. Under the
// sanitizer build every counter, balance, price and payout on the way is checked for signed
// overflow too.
TEST(CraftedSavesRun, ASaveAtTheEndsOfTheRangePlaysARaceAndTheChestRoom) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-crafted-saves-" + std::to_string(::getpid()));
    fs::remove_all(data);
    auto save = tavrin::test::QuietMenu();
    // The first level, where no upgrade card shows: the autoplay buys nothing with the full purse.
    save.insert(save.end(), {{"values.currency", INT_MAX - 3},
                             {"values.keys", INT_MAX},
                             {"values.chest.shows", -5},
                             {kBoostLevel, INT_MAX},
                             {kScoreLevel, 0},
                             {kSpeedLevel, INT_MIN}});
    tavrin::test::WriteSave(data, save);
    int opened = 0;
    auto open = GameEvents::ChestOpened.Add([&] { ++opened; });
    std::vector<int> levels;
    testing::internal::CaptureStdout();
    const int exitCode = tavrin::test::RunGame(TAVRIN_ASSET_DIR, data, 1, [&levels] {
        using namespace Tavrin::Application::Managers;
        levels = {UpgradesManager::GetUpgrade<BoostUpgrade>().GetCurrentLevel(),
                  UpgradesManager::GetUpgrade<ScoreUpgrade>().GetCurrentLevel(),
                  UpgradesManager::GetUpgrade<SpeedUpgrade>().GetCurrentLevel()};
    });
    testing::internal::GetCapturedStdout();
    GameEvents::ChestOpened -= open;
    ASSERT_EQ(exitCode, 0);
    EXPECT_GE(opened, 3) << "the room opened its chests";
    EXPECT_EQ(levels, (std::vector<int>{INT_MAX, 1, 1})) << "each level read as one there is";

    nlohmann::json values;
    {
        std::ifstream file(data / "prefs.json");
        values = nlohmann::json::parse(file).at("values");
    }
    const auto saved = [&values](const std::string& key) { return values.at(key).at("int").get<int>(); };
    EXPECT_EQ(saved("values.chest.shows"), 0) << "the first visit there can be";
    EXPECT_GE(saved("values.keys"), 0);
    EXPECT_EQ(saved("values.currency"), INT_MAX) << "a win on a full purse is no debt";
    fs::remove_all(data);
}

}  // namespace
