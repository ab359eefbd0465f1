/*
 * Plays two scripted runs of the game on one data folder to see that a setting changed in the
 * first still holds in the second. Script steps act on the headless platform and append what they
 * observe to a shared list, which the test compares once the run has ended. The second run has to
 * follow the first on the same folder, since its expected value is what the first one left there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "app/startup.h"
#include "engine/core/input.h"
#include "engine/core/platform.h"
#include "engine/ui/rect_transform.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/entities/canvas.h"
#include "framework/managers/canvas_manager.h"
#include "framework/services/music.h"
#include "support/game_run.h"
#include "support/scripted_run.h"

namespace {

namespace fs = std::filesystem;

using tavrin::test::ScriptedRun;
using tavrin::test::TopPopup;

// Settings opened from the menu, music switched off, Esc closes the popup, the window's close
// ends the run through the quit notification; the next run starts with the music still off.
TEST(SettingsRun, EscClosesThePopupTheWindowsCloseQuitsAndTheMusicStaysOffInTheNextRun) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-settings-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    tavrin::test::WriteSave(data, tavrin::test::QuietMenu());
    std::vector<std::string> seen;
    using Step = ScriptedRun::Step;
    // The popup is looked up when the step runs, not when the script is built. The label is
    // captured by value because the step outlives this call.
    auto note = [&seen](std::string what) {
        return [&seen, what](engine::HeadlessPlatform&) { seen.push_back(what + " " + TopPopup()); };
    };

    std::vector<Step> first;
    // The menu's panels take taps once they have shown.
    for (Step& s : ScriptedRun::TapOn(60, "settings_button/settingsButton")) first.push_back(std::move(s));
    first.push_back({40, note("opened")});
    for (Step& s : ScriptedRun::TapOn(1, "settings/foreground/music/toggle")) first.push_back(std::move(s));
    // The music state is noted before Esc is pushed, so it shows the effect of the toggle alone,
    // not of closing the popup.
    first.push_back({30, [&seen](engine::HeadlessPlatform& platform) {
                         seen.push_back(Tavrin::Music::IsEnabled() ? "music on" : "music off");
                         platform.PushKey(engine::Key::Escape);
                     }});
    first.push_back({40, note("after Esc")});
    first.push_back(
        {1, [](engine::HeadlessPlatform& platform) { platform.Push({engine::PlatformEvent::Type::Quit}); }});

    ScriptedRun run;
    EXPECT_EQ(run.Play(data, std::move(first)), 0);
    EXPECT_TRUE(run.scriptDone());
    // With no popup open TopPopup gives "null", so the last entry reads "after Esc null".
    EXPECT_EQ(seen, (std::vector<std::string>{"opened Settings", "music off", "after Esc null"}));
    EXPECT_EQ(run.finishedEvents, 1) << "the close reaches the game as the quit notification";

    seen.clear();
    std::vector<Step> second{{1, [&seen](engine::HeadlessPlatform& platform) {
                                  seen.push_back(Tavrin::Music::IsEnabled() ? "music on" : "music off");
                                  platform.Push({engine::PlatformEvent::Type::Quit});
                              }}};
    // No save is written before this run, unlike the first, so "music off" can only come from the
    // folder as the first run left it.
    ScriptedRun again;
    EXPECT_EQ(again.Play(data, std::move(second)), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"music off"}));
    fs::remove_all(data);
}

}  // namespace
