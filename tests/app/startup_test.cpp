#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "framework/core/director.h"
#include "framework/core/events.h"
#include "game/phases/states_manager.h"
#include "support/reset_game.h"

namespace {

// The whole game as the executable starts it, headless, on the shipped content: every layer's
// registrations, the load phases, the start-up walk, the first reset, and a tap that starts the race.
TEST(Startup, HeadlessRunStartsResetsAndATapStartsTheRace) {
    const auto data = std::filesystem::temp_directory_path() / "tavrin-app-startup";
    std::filesystem::remove_all(data);
    int resets = 0;
    auto counter = Tavrin::Events::PostReset.Add([&resets] { ++resets; });
    app::Options options;
    options.headless = true;
    options.frames = 600;  // the walk takes two frames per start-up class
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    options.tapAt = 500;
    EXPECT_EQ(app::Run(options), 0);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(Tavrin::Application::Managers::StatesManager::IsGlobalStateGame());
    Tavrin::Events::PostReset -= counter;
    tavrin::test::EndGameRun();
    std::filesystem::remove_all(data);
}

}  // namespace
