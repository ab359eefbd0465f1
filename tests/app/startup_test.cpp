#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/startup.h"
#include "framework/core/director.h"
#include "framework/core/events.h"
#include "game/events.h"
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

// Subscriber counts of every named event, the game's too.
std::map<std::string, std::size_t> SubscriberCounts() {
    Tavrin::Application::Events::Register();
    std::map<std::string, std::size_t> counts;
    for (const Tavrin::IEvent* event : Tavrin::Events::All())
        counts[std::string(event->name())] = event->subscriberCount();
    return counts;
}

// Whatever a run of the game subscribed, its managers and its entities, is gone after the one
// reset: a handler that survived here would survive a level in the game too.
TEST(Startup, OneResetAfterARunLeavesEveryEventAsItWas) {
    const auto data = std::filesystem::temp_directory_path() / "tavrin-app-reset";
    std::filesystem::remove_all(data);
    const std::map<std::string, std::size_t> before = SubscriberCounts();
    app::Options options;
    options.headless = true;
    options.frames = 600;
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    options.tapAt = 500;
    ASSERT_EQ(app::Run(options), 0);
    EXPECT_NE(SubscriberCounts(), before) << "the run subscribed nothing: the test proves nothing";
    tavrin::test::EndGameRun();
    const std::map<std::string, std::size_t> after = SubscriberCounts();
    for (const auto& [name, count] : after) EXPECT_EQ(count, before.at(name)) << name;
    std::filesystem::remove_all(data);
}

}  // namespace
