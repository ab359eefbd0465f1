#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"
#include "game/progression/economy/currency_manager.h"
#include "game/racers/managers/characters_manager.h"
#include "game/ui/screens/screens.h"
#include "game/world/managers/levels_manager.h"
#include "support/disk_writes.h"
#include "support/game_run.h"

namespace {

using Tavrin::Application::Managers::CharactersManager;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::LevelsManager;

// One race on the shipped content, played by the autoplay's taps alone: the loading screen, the
// menu with the day's missions popup (closed by its button), the race's screens, the finish panel's collect,
// the curtain and the next level's menu.
TEST(UIFlowRun, OneRaceGoesFromTheLoadingScreenThroughTheFinishPanelToTheNextMenu) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tavrin-uiflow-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::vector<std::string> log;
    int balanceInFlight = -1, balanceAtFinish = -1, savedAtFinish = -1, levelAtFinish = -1,
        payoutAtFinish = -1, coinsAfter = -1, savedCoins = -1, levelAfter = 0;

    Tavrin::Handler<std::string_view, std::string_view> onScreen;
    auto loaded = Tavrin::Events::ApplicationLoaded.Add([&] {
        onScreen = Tavrin::Handler<std::string_view, std::string_view>::FromCallable(
            [&](std::string_view screen, std::string_view popup) {
                std::string entry =
                    "screen " + std::string(screen) + (popup == "null" ? "" : " + " + std::string(popup));
                if (!log.empty() && log.back() == entry) return;
                log.push_back(entry);
                if (screen == "Jetpack") balanceInFlight = CurrencyManager::Get();
                if (screen == "Finish") {
                    balanceAtFinish = CurrencyManager::Get();
                    // What a kill or a closed window at the panel would leave for the next start.
                    const tavrin::test::SavedInts disk =
                        tavrin::test::SavedOnDisk({std::string(CurrencyManager::currencyStorageKey),
                                                   std::string(LevelsManager::levelStorageKey)});
                    savedAtFinish = disk.at(std::string(CurrencyManager::currencyStorageKey));
                    levelAtFinish = disk.at(std::string(LevelsManager::levelStorageKey));
                    payoutAtFinish = CurrencyManager::GetLevelPayout(
                        CharactersManager::GetCurrentPlayerCurrencyMultiplier());
                }
            });
        Tavrin::Controllers::BaseUIStateMachine::GetInstance().stateChanging += onScreen;
    });
    auto started = Tavrin::Events::ApplicationStarted.Add([&] {
        const auto* preloader = Tavrin::Application::Screens::Preloader::instance();
        log.push_back(preloader != nullptr && preloader->progress() > 0.9f ? "loaded" : "no loading bar");
    });
    auto curtain = Tavrin::Application::Events::CustomReset.Add(
        [&](float delay) { log.push_back("curtain " + std::to_string(static_cast<int>(delay))); });
    auto reset = Tavrin::Events::PreReset.Add([&] { log.push_back("reset"); });

    const int exitCode = tavrin::test::RunGame(TAVRIN_ASSET_DIR, data, 1, [&] {
        coinsAfter = CurrencyManager::Get();
        savedCoins = Tavrin::Managers::StorageManager::GetInt(CurrencyManager::currencyStorageKey, -1);
        levelAfter = LevelsManager::currentLevelIndex();
    });
    Tavrin::Events::ApplicationLoaded -= loaded;
    Tavrin::Events::ApplicationStarted -= started;
    Tavrin::Application::Events::CustomReset -= curtain;
    Tavrin::Events::PreReset -= reset;

    EXPECT_EQ(exitCode, 0);
    // The first menu opens on the day's missions; with nothing to claim the autoplay closes them,
    // then takes the fresh install's first daily reward through the holder.
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "reset", "screen Menu + Missions",
                                             "screen Menu + DailyRewards", "screen Game", "screen Jetpack",
                                             "screen Finish", "curtain 1", "reset", "screen Menu"}));
    ASSERT_GT(payoutAtFinish, 0) << "the shipped first level has coins to collect";
    // The won level's coins are paid and saved as the level is counted, before the panel shows;
    // the collect shows them flying in and adds nothing more.
    EXPECT_EQ(balanceAtFinish - balanceInFlight, payoutAtFinish);
    EXPECT_EQ(levelAtFinish, 2);
    EXPECT_EQ(savedAtFinish, balanceAtFinish) << "on disk with the counted level";
    EXPECT_EQ(coinsAfter, balanceAtFinish);
    EXPECT_EQ(savedCoins, coinsAfter) << "the pay-out is saved";
    EXPECT_EQ(levelAfter, 2);
    std::filesystem::remove_all(data);
}

}  // namespace
