#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/frame_hooks.h"
#include "app/install.h"
#include "engine/native/desktop_publisher_sdk.h"

namespace {

namespace fs = std::filesystem;
using engine::Stage;

// Each stage that has hooks, as "Stage: first second ...", in frame order.
std::vector<std::string> Installed(const engine::MainLoop& loop) {
    std::vector<std::string> lines;
    for (int i = 0; i < engine::kStageCount; ++i) {
        const std::vector<std::string_view> names = loop.hookNames(static_cast<Stage>(i));
        if (names.empty()) continue;
        std::string line(engine::StageName(static_cast<Stage>(i)));
        line += ":";
        for (std::string_view name : names) (line += " ") += name;
        lines.push_back(line);
    }
    return lines;
}

// The frame as the app builds it for each kind of run: every hook in its stage, in the order the
// hooks run. Inside a stage the order matters where one hook feeds another: physics puts its poses
// back before anything moves them, touches reach the input before the event system reads it,
// particles and sound follow the tweens.
TEST(FrameHooks, EachKindOfRunInstallsItsHooksInTheTablesOrder) {
    const fs::path root = fs::temp_directory_path() / ("tavrin-frame-hooks-" + std::to_string(::getpid()));
    struct Case {
        const char* what;
        std::function<void(app::Options&)> configure;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"headless autoplay",
         [](app::Options&) {},
         {"Input: physics.restore app.actions.begin native.mainThreadQueue "
          "app.autoplay "
          "ui.pointer app.backKey app.headlessStandStill app.actions.end",
          "Physics: physics", "Update: physics.interpolate fx.animation app.raceWatchdog", "Tweens: tweens",
          "Effects: fx.particles audio", "EndOfFrame: app.frameBudget"}},
        {"scripted tap",
         [](app::Options& o) { o.tapAt = 10; },
         {"Input: physics.restore app.actions.begin native.mainThreadQueue "
          "game.scriptedPress ui.pointer app.backKey app.headlessStandStill app.actions.end",
          "Physics: physics", "Update: physics.interpolate fx.animation app.raceWatchdog", "Tweens: tweens",
          "Effects: fx.particles audio", "EndOfFrame: app.frameBudget"}},
        // Pictures show the world moving between races as a window does: it never stands still.
        {"autoplay with race pictures",
         [&root](app::Options& o) { o.capture = (root / "capture").string(); },
         {"Input: physics.restore app.actions.begin native.mainThreadQueue "
          "app.autoplay "
          "ui.pointer app.backKey app.actions.end app.raceCapture.arm",
          "Physics: physics", "Update: physics.interpolate fx.animation app.raceWatchdog", "Tweens: tweens",
          "Effects: fx.particles audio", "Render: render",
          "EndOfFrame: app.raceCapture.write app.frameBudget"}},
        {"screenshot",
         [&root](app::Options& o) { o.screenshot = (root / "shot.png").string(); },
         {"Input: physics.restore native.mainThreadQueue ui.pointer", "Physics: physics",
          "Update: physics.interpolate fx.animation", "Tweens: tweens", "Effects: fx.particles audio",
          "Render: render"}},
    };
    std::set<std::string> installed;
    for (const Case& c : cases) {
        app::Options options;
        options.headless = true;
        options.dataDir = (root / "data").string();
        options.assetDir = TAVRIN_ASSET_DIR;
        c.configure(options);
        {
            app::Session session(options);
            app::Install(session);
            EXPECT_EQ(Installed(*session.loop), c.expected) << c.what;
            for (int i = 0; i < engine::kStageCount; ++i)
                for (std::string_view name : session.loop->hookNames(static_cast<Stage>(i)))
                    installed.emplace(name);
        }
        // The overlay went with the session.
        engine::native::DesktopSdk().SetOverlay(nullptr);
    }
    // The windowed game adds nothing these runs lack, so every place in the table is used.
    for (const engine::StageHooks& stage : app::FrameHooks())
        for (const std::string& name : stage.hooks) EXPECT_EQ(installed.count(name), 1u) << name;
    fs::remove_all(root);
}

}  // namespace
