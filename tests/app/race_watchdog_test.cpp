#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/race_watchdog.h"
#include "app/startup.h"
#include "engine/core/time.h"
#include "framework/core/events.h"
#include "game/world/managers/levels_manager.h"
#include "support/race_content.h"
#include "support/reset_game.h"

namespace {

namespace fs = std::filesystem;

// The game's error lines.
class ErrorSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit ErrorSink(std::vector<std::string>& errors) : errors_(errors) {}

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        if (message.level >= spdlog::level::err)
            errors_.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override {}

  private:
    std::vector<std::string>& errors_;
};

// A level that cannot be finished: after the start block a wall stands across the whole track,
// higher than its ceiling, 70 units on (the canyon's rock, grown).
tavrin::test::RaceContent WalledLevel() {
    constexpr float kDistance = 160.f;  // the start block (60) and the walled block (100)
    auto content = tavrin::test::MakeRaceContent("watchdog", TAVRIN_ASSET_DIR, kDistance);
    const fs::path blocks = fs::path(content.assets()) / "Data/Blocks/Track";
    fs::copy_file(blocks / "canyon.json", blocks / "wall.json");
    tavrin::test::RewriteJson(blocks / "wall.json", [](nlohmann::json& block) {
        for (auto& element : block["maskElementsData"]) {
            auto& transform = element["componentsInfo"][0]["values"];
            if (transform["name"] != "rock") continue;
            transform["localPosition"] = {0.0, 40.0, 70.0};
            transform["localRotation"] = {0.0, 0.0, 0.0, 1.0};
            transform["localScale"] = {30.0, 80.0, 3.0};
        }
    });
    tavrin::test::RewriteJson(
        fs::path(content.assets()) / "Locations/Meadow/Levels/level.01.json", [](nlohmann::json& level) {
            level["data"] = {"Data/Blocks/Start/start.glider", "Data/Blocks/Track/wall"};
        });
    return content;
}

// The player is held at the wall and the race cannot end: past its limit the race is given up
// with an error naming the level and where the player stands, the level fails as a loss fails it
// (the saved level stays), and the next reset comes as after any loss.
TEST(RaceWatchdog, ARaceThatCannotEndFailsItsLevelPastTheLimitNamingWhereThePlayerIs) {
    const auto content = WalledLevel();
    std::vector<std::string> errors;
    auto sink = std::make_shared<ErrorSink>(errors);
    spdlog::default_logger()->sinks().push_back(sink);
    using Tavrin::Events;
    using Tavrin::Application::Managers::LevelsManager;
    double startedAt = -1., failedAt = -1.;
    int succeeded = 0, resetsAfterFailure = 0, savedLevel = 0;
    auto started = Events::LevelStarted.Add([&](int) { startedAt = engine::Time::time(); });
    auto failed = Events::LevelFailed.Add([&](int, int) {
        failedAt = engine::Time::time();
        savedLevel = LevelsManager::currentSavedLevelIndex();
    });
    auto succeed = Events::LevelSucceed.Add([&](int, int) { ++succeeded; });
    auto reset = Events::PostReset.Add([&] { resetsAfterFailure += failedAt >= 0.; });

    app::Options options;
    options.headless = true;
    options.seed = 2;
    options.races = 1;
    options.assetDir = content.assets();
    options.dataDir = content.data();
    testing::internal::CaptureStdout();
    const int exitCode = app::Run(options);
    const std::string out = testing::internal::GetCapturedStdout();

    Events::LevelStarted -= started;
    Events::LevelFailed -= failed;
    Events::LevelSucceed -= succeed;
    Events::PostReset -= reset;
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    tavrin::test::EndGameRun();
    fs::remove_all(content.root);

    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("race 1: level 1 (Meadow)"), std::string::npos) << out;
    EXPECT_NE(out.find(" lost "), std::string::npos) << out;
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(savedLevel, 1);
    EXPECT_GE(resetsAfterFailure, 1);
    // Game time from the race's start: the limit, and the frame or two a loss takes to fail the level.
    const double limit = app::RaceWatchdog::LimitFor(160.f);
    ASSERT_GE(startedAt, 0.);
    EXPECT_GE(failedAt - startedAt, limit);
    EXPECT_LT(failedAt - startedAt, limit + 1.);
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
    const std::string& error = errors.front();
    EXPECT_NE(error.find("Level 1 has not ended"), std::string::npos) << error;
    // Held at the wall's face, 60 + 70 - 1.5 on.
    float x = 0.f, y = 0.f, z = 0.f;
    const std::size_t at = error.find("stuck at (");
    ASSERT_NE(at, std::string::npos) << error;
    ASSERT_EQ(std::sscanf(error.c_str() + at, "stuck at (%f, %f, %f)", &x, &y, &z), 3) << error;
    EXPECT_GT(z, 110.f) << error;
    EXPECT_LT(z, 128.5f) << error;
}

}  // namespace
