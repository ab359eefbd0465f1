/*
 * Plays three autoplay races and checks that three accounts of the same progress agree: the
 * printed race lines, the save file on disk, and the managers after a second start on the same
 * data directory. The race lines give the expected wins and coins, and the saved values are
 * compared with them. The second start runs no races; its callback copies manager values into
 * locals, which are compared once the game has returned. The order matters, because the file is
 * parsed before the second start can write to it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/managers/rewards_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/items/skins.h"
#include "game/progression/missions/mission_types.h"
#include "game/progression/missions/missions_manager.h"
#include "game/world/managers/levels_manager.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Managers::BaseMission;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::FinishRaces;
using Tavrin::Application::Managers::ItemsManager;
using Tavrin::Application::Managers::LevelsManager;
using Tavrin::Application::Managers::MissionsManager;
using Tavrin::Application::Managers::MissionWithCoinReward;

// What the race lines say: the coins paid and the races won.
struct RaceLines {
    int races = 0;
    int coins = 0;
    int won = 0;
};

// Lines without a " coins " field are left out of all three totals. In a line holding " coins 25
// ", the offset of 7 skips the word and its two spaces, and stoi stops at the first character that
// is not a digit, giving 25.
RaceLines ReadRaceLines(const std::string& output) {
    RaceLines lines;
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);) {
        if (!text.starts_with("race ")) continue;
        const auto coins = text.find(" coins ");
        if (coins == std::string::npos) continue;
        ++lines.races;
        lines.coins += std::stoi(text.substr(coins + 7));
        if (text.find(" won ") != std::string::npos) ++lines.won;
    }
    return lines;
}

// A value of the save file by its key, as the store writes it ({"int": 3} or {"float": 0.5}).
double Saved(const nlohmann::json& values, const std::string& key) {
    // A missing key gives -1, which fails the checks below, as they expect zero or more. An entry
    // with neither "int" nor "float" throws.
    if (!values.contains(key)) return -1;
    const auto& entry = values.at(key);
    return entry.contains("int") ? entry.at("int").get<double>() : entry.at("float").get<double>();
}

}  // namespace

// Three races on the shipped content, then the save file is read as it is on disk, and a second
// start of the game reads the same values back into its managers.
TEST(ProgressionRun, ThreeRacesSaveWhatTheirLinesImplyAndASecondStartReadsItBack) {
    const fs::path data =
        fs::temp_directory_path() / ("tavrin-progression-run-" + std::to_string(::getpid()));
    // The expected level and coins count from a new save, so leftovers under the same process id
    // must go first.
    fs::remove_all(data);
    fs::create_directories(data);

    testing::internal::CaptureStdout();
    const int exitCode = tavrin::test::RunGame(
        TAVRIN_ASSET_DIR, data, 3, [] {}, 1);
    // Taking the output also ends the capture, so it comes before the assertions that may leave
    // the test early.
    const RaceLines lines = ReadRaceLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(lines.races, 3);

    nlohmann::json values;
    {
        std::ifstream file(data / "prefs.json");
        values = nlohmann::json::parse(file).at("values");
    }
    // Besides the races' coins, the first daily reward, which the autoplay takes before the first race.
    ASSERT_EQ(Saved(values, "rewards.received"), 1);
    // Index 0 is the step whose reward is looked up in the second start.
    ASSERT_EQ(Saved(values, "rewards.index"), 0);
    int daily = -1;
    const double savedCoins = Saved(values, "values.currency");
    // The level starts at 1 and rises by one for each win: two wins in three races give 3.
    EXPECT_EQ(Saved(values, "values.level"), 1 + lines.won);
    EXPECT_EQ(Saved(values, "Tavrin.Application.Managers.FinishRaces_value"), lines.won);
    const double target = Saved(values, "unlockedItemIndexGliders");
    ASSERT_GE(target, 1) << "a locked glider is the unlock target";
    // The target is cast to int because to_string of a double would add decimals: 2 must give
    // "unlockProgressGliders2", not "unlockProgressGliders2.000000".
    const double gliderProgress = Saved(values, "unlockProgressGliders" + std::to_string(int(target)));
    ASSERT_GE(lines.won, 1);
    EXPECT_GT(gliderProgress, 0) << "won races move the glider unlock on";

    int coins = -1, savedLevel = -1, claimedRewards = 0;
    float finishedRaces = -1, unlockProgress = -1;
    // Zero races, so the callback sees the progress as it was loaded.
    const int secondExit = tavrin::test::RunGame(TAVRIN_ASSET_DIR, data, 0, [&] {
        coins = CurrencyManager::Get();
        daily = Tavrin::Managers::RewardsManager::GetStepValues(0).stepRewardCurrency;
        // The missions the player claimed between the races paid their coins too.
        for (BaseMission* mission : MissionsManager::GetActiveMissions())
            if (auto* paying = dynamic_cast<MissionWithCoinReward*>(mission);
                paying && paying->IsMissionCompleted())
                claimedRewards += paying->GetCoinsReward();
        // The master mission is fetched by its own call and its reward added in the same way. The
        // cast gives null for a mission of another type, which then adds nothing.
        if (auto* master = dynamic_cast<Tavrin::Application::Managers::CompleteMissionsWithCoinReward*>(
                MissionsManager::activeMasterMission());
            master && master->IsMissionCompleted())
            claimedRewards += master->GetCoinsReward();
        savedLevel = LevelsManager::currentSavedLevelIndex();
        finishedRaces = MissionsManager::GetMission<FinishRaces>().GetCurrentValue();
        unlockProgress = ItemsManager::GetUnlockInProgressGlider().GetCurrentUnlockProgress();
    });
    ASSERT_EQ(secondExit, 0);
    // Still -1 if the callback never ran, so this guards the sums below.
    ASSERT_GT(daily, 0);
    // With races paying 10, 20 and 30, a daily reward of 50 and one claimed mission worth 40, both
    // balances must be 150. The sum has no term for spending, so a purchase during the run would
    // break it.
    EXPECT_EQ(coins, lines.coins + daily + claimedRewards);
    EXPECT_EQ(savedCoins, lines.coins + daily + claimedRewards);
    EXPECT_EQ(savedLevel, 1 + lines.won);
    EXPECT_EQ(finishedRaces, lines.won);
    // The file value was read as a double, so it is narrowed to the manager's float type before
    // comparing.
    EXPECT_FLOAT_EQ(unlockProgress, static_cast<float>(gliderProgress));
    fs::remove_all(data);
}
