#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/autoplay_buttons.h"
#include "app/options.h"
#include "app/startup.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Managers::CharactersManager;

nlohmann::json SavedValues(const fs::path& data) {
    std::ifstream file(data / "prefs.json");
    return nlohmann::json::parse(file).at("values");
}

// A save at level 4, where the upgrade cards show, with the free offers spent and the coins for
// one boost: the autoplay buys it with a tap on the menu, the race that follows flies the jetpack
// faster, and the level is in the save.
TEST(UpgradesRun, TheAutoplayBuysABoostThatTheNextRaceFliesWith) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-upgrades-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    auto save = tavrin::test::NoDailyRewardDue();
    save.insert(save.end(), {{"values.level", 4},
                             {"values.currency", 100},
                             {"upgrade-free-state-Tavrin.Application.Managers.BoostUpgrade", 0},
                             {"upgrade-free-state-Tavrin.Application.Managers.ScoreUpgrade", 0}});
    tavrin::test::WriteSave(data, save);
    float jetpackGain = -1.f;
    auto started = Tavrin::Events::LevelStarted.Add([&](int) {
        if (const auto* player = CharactersManager::GetPlayer())
            jetpackGain =
                player->GetJetpackMaxSpeed() - Tavrin::Application::Entities::Player::jetpackSpeedMaxDefault;
    });
    testing::internal::CaptureStdout();
    const int exitCode = tavrin::test::RunGame(
        TAVRIN_ASSET_DIR, data, 1, [] {}, 1);
    testing::internal::GetCapturedStdout();
    Tavrin::Events::LevelStarted -= started;
    ASSERT_EQ(exitCode, 0);
    EXPECT_FLOAT_EQ(jetpackGain, 1.5f) << "the boost's second level: 1 + 0.5";

    const nlohmann::json values = SavedValues(data);
    EXPECT_EQ(values.at("Tavrin.Application.Managers.BoostUpgradecurrentLevel").at("int"), 2);
    EXPECT_FALSE(values.contains("Tavrin.Application.Managers.ScoreUpgradecurrentLevel"))
        << "the coins bought one level only";
    fs::remove_all(data);
}

// A balance no card can exhaust: the autoplay buys a few levels in the menu, then races, where it
// once kept buying until the frames ran out without a race.
TEST(UpgradesRun, AHugeBalanceBuysAFewLevelsAMenuAndTheRaceStillStarts) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-upgrades-rich-" + std::to_string(::getpid()));
    fs::remove_all(data);
    auto save = tavrin::test::QuietMenu();
    save.insert(save.end(), {{"values.level", 4},
                             {"values.currency", 2'000'000'000},
                             {"upgrade-free-state-Tavrin.Application.Managers.BoostUpgrade", 0},
                             {"upgrade-free-state-Tavrin.Application.Managers.ScoreUpgrade", 0}});
    tavrin::test::WriteSave(data, save);
    int finished = 0;
    auto counted = Tavrin::Events::LevelFinished.Add([&](int) { ++finished; });
    app::Options options;
    options.headless = true;
    options.seed = 1;
    options.races = 1;
    options.frames = 8000;  // a race and its menus take about half
    options.assetDir = TAVRIN_ASSET_DIR;
    options.dataDir = data.string();
    testing::internal::CaptureStdout();
    app::Run(options);
    testing::internal::GetCapturedStdout();
    Tavrin::Events::LevelFinished -= counted;
    tavrin::test::EndGameRun();
    EXPECT_EQ(finished, 1);

    const nlohmann::json values = SavedValues(data);
    const auto level = [&](const char* upgrade) {
        const std::string key = std::string("Tavrin.Application.Managers.") + upgrade + "currentLevel";
        return values.contains(key) ? values.at(key).at("int").get<int>() : 1;
    };
    const int bought = level("BoostUpgrade") - 1 + level("ScoreUpgrade") - 1;
    EXPECT_GT(bought, 0);
    EXPECT_LE(bought, app::kUpgradesPerMenu) << "one menu before the race";
    fs::remove_all(data);
}

}  // namespace
