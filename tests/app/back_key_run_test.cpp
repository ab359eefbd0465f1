#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "app/startup.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "game/progression/items/items_manager.h"
#include "support/long_races.h"
#include "support/reset_game.h"

namespace {

namespace fs = std::filesystem;

// What is up now: the UI state and the popup on top, as "Finish + Chest".
std::string Showing() {
    const auto& machine = Tavrin::Controllers::BaseUIStateMachine::GetInstance();
    const auto& popups = machine.popupsStack();
    return machine.currentStateName() + (popups.empty() ? "" : " + " + popups.back()->GetName());
}

// Esc is pressed a second after each screen and popup (with the screen under it) first shows,
// while the autoplay plays on: an offer is declined, a popup that may close closes, a screen keeps
// its own buttons, so every race still ends. The save brings the day's missions, the daily reward,
// a full glider and jetpack bar with the free unlock spent, and the keys for the chest room.
TEST(BackKeyRun, EscOnEachScreenAndPopupLeavesAWayOnAndEveryRaceEnds) {
    TAVRIN_LONG_RACES_RUN_ALONE_IN_RELEASE();
    const fs::path data = fs::temp_directory_path() / ("tavrin-back-key-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    nlohmann::json values = {
        {"values.level", {{"int", 4}}}, {"values.keys", {{"int", 2}}}, {"free-skin-unlock", {{"int", 0}}}};
    for (const char* group : {"Gliders", "Jetpacks"})
        for (int item = 1; item < 4; ++item)
            values["unlockProgress" + std::string(group) + std::to_string(item)] = {{"float", 0.99}};
    std::ofstream(data / "prefs.json")
        << nlohmann::json{{"format", "tavrin-racer preferences"}, {"version", 1}, {"values", values}}.dump();

    constexpr int kRaces = 3;
    constexpr int kDwell = 20;  // frames: before the autoplay has taken what is offered
    engine::HeadlessPlatform* platform = nullptr;
    std::set<std::string> escaped;
    std::string current;
    int frames = 0, played = 0, races = 0;
    auto update = Tavrin::Events::Update.Add([&] {
        ++played;
        if (platform == nullptr || !Tavrin::Controllers::BaseUIStateMachine::HasInstance()) return;
        const std::string now = Showing();
        frames = now == current ? frames + 1 : 0;
        current = now;
        if (frames == kDwell && escaped.insert(now).second) platform->PushKey(engine::Key::Escape);
    });
    auto finished = Tavrin::Events::LevelFinished.Add([&](int) { ++races; });
    app::Options options;
    options.headless = true;
    options.seed = 1;
    options.races = kRaces;
    options.frames = kRaces * 6000;  // a race with its menus takes under half
    options.assetDir = TAVRIN_ASSET_DIR;
    options.dataDir = data.string();
    testing::internal::CaptureStdout();
    app::Run(options, [&](app::Session& session) {
        platform = dynamic_cast<engine::HeadlessPlatform*>(session.platform.get());
    });
    testing::internal::GetCapturedStdout();
    Tavrin::Events::Update -= update;
    Tavrin::Events::LevelFinished -= finished;
    tavrin::test::EndGameRun();

    std::string seen;
    for (const std::string& name : escaped) seen += "\n  " + name;
    EXPECT_EQ(races, kRaces) << "Esc was pressed on:" << seen;
    EXPECT_LT(played, options.frames) << "the run ended after its last race, not stuck on the way";
    for (const char* expected : {"Menu + Missions", "Menu + DailyRewards", "Game", "Jetpack", "Finish",
                                 "Finish + UnlockGlider", "Finish + UnlockJetpack", "Finish + Chest"})
        EXPECT_EQ(escaped.count(expected), 1u) << expected << " was not reached; Esc was pressed on:" << seen;
    fs::remove_all(data);
}

}  // namespace
