#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Managers::CharactersManager;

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

    nlohmann::json values;
    {
        std::ifstream file(data / "prefs.json");
        values = nlohmann::json::parse(file).at("values");
    }
    EXPECT_EQ(values.at("Tavrin.Application.Managers.BoostUpgradecurrentLevel").at("int"), 2);
    EXPECT_FALSE(values.contains("Tavrin.Application.Managers.ScoreUpgradecurrentLevel"))
        << "the coins bought one level only";
    fs::remove_all(data);
}

}  // namespace
