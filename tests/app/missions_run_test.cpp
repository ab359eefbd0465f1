#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/progression/economy/currency_manager.h"
#include "game/progression/missions/missions_manager.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Managers::BaseMission;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::MissionsManager;
using Tavrin::Application::Managers::MissionState;

// The day's missions as the game holds them, by their storage key: each one's state and value.
struct MissionsView {
    std::map<std::string, std::pair<MissionState, float>> missions;
    int coins = 0;

    static MissionsView Now() {
        MissionsView view;
        std::vector<BaseMission*> missions = MissionsManager::GetActiveMissions();
        missions.push_back(MissionsManager::activeMasterMission());
        for (const BaseMission* mission : missions)
            view.missions[mission->currentStateKey()] = {mission->GetMissionState(),
                                                         mission->GetCurrentValue()};
        view.coins = CurrencyManager::Get();
        return view;
    }
    int Completed() const {
        int n = 0;
        for (const auto& [key, mission] : missions) n += mission.first == MissionState::Completed ? 1 : 0;
        return n;
    }
};

}  // namespace

// Ten autoplay races on the shipped content: between them the player claims the missions it
// reaches through the popup's buttons, the summary counts them, and a second start of the game
// reads the claimed missions and the coins back.
TEST(MissionsRun, TenRacesClaimMissionsThatASecondStartReadsBack) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-missions-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);

    MissionsView played;
    testing::internal::CaptureStdout();
    const int exitCode = tavrin::test::RunGame(
        TAVRIN_ASSET_DIR, data, 10, [&] { played = MissionsView::Now(); }, 1);
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_EQ(exitCode, 0);
    const int claimed = tavrin::test::SummaryCount(output, "missions");
    ASSERT_GE(claimed, 1) << output;
    EXPECT_EQ(tavrin::test::SummaryCount(output, "coins"), played.coins);
    EXPECT_GE(played.Completed(), 1) << "a claim of the day is still claimed at the end";

    MissionsView read;
    const int secondExit =
        tavrin::test::RunGame(TAVRIN_ASSET_DIR, data, 0, [&] { read = MissionsView::Now(); });
    ASSERT_EQ(secondExit, 0);
    EXPECT_EQ(read.missions, played.missions);
    EXPECT_EQ(read.coins, played.coins);
    fs::remove_all(data);
}
