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
#include "support/reset_game.h"

namespace {

namespace fs = std::filesystem;

std::string TopPopup() {
    const auto& popups = Tavrin::Controllers::BaseUIStateMachine::GetInstance().popupsStack();
    return popups.empty() ? "null" : popups.back()->GetName();
}

// The game headless on the shipped content with no touch of its own, a frame budget far past what
// the script needs, and the script played through its platform as a window would send it: each
// step runs on the framework's Update once the one before has waited its frames.
class ScriptedRun {
  public:
    struct Step {
        int waitFrames;  // after the menu is up (first step) or after the step before
        std::function<void(engine::HeadlessPlatform&)> act;
    };

    int Play(const fs::path& data, std::vector<Step> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        waited_ = 0;
        menuUp_ = false;
        app::Options options;
        options.headless = true;
        options.frames = 20'000;
        options.tapAt = 1'000'000'000;
        options.assetDir = TAVRIN_ASSET_DIR;
        options.dataDir = data.string();
        auto reset = Tavrin::Events::PostReset.Add([this] { menuUp_ = true; });
        auto finished = Tavrin::Events::ApplicationFinished.Add([this] { ++finishedEvents; });
        auto update = Tavrin::Events::Update.Add([this] { Advance(); });
        const int exitCode = app::Run(options, [this](app::Session& session) {
            platform_ = dynamic_cast<engine::HeadlessPlatform*>(session.platform.get());
        });
        Tavrin::Events::PostReset -= reset;
        Tavrin::Events::ApplicationFinished -= finished;
        Tavrin::Events::Update -= update;
        platform_ = nullptr;
        tavrin::test::EndGameRun();
        return exitCode;
    }

    // After `wait` frames, a press and, a frame later, the release on the middle of a canvas object.
    static std::vector<Step> TapOn(int wait, std::string path) {
        auto centre = std::make_shared<glm::vec2>();
        return {{wait,
                 [path, centre](engine::HeadlessPlatform& platform) {
                     const auto* canvas = Tavrin::Managers::CanvasManager::canvas();
                     const engine::SceneObject* object = canvas ? canvas->object().FindChild(path) : nullptr;
                     ASSERT_NE(object, nullptr) << path;
                     glm::vec3 corners[4];
                     object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
                     *centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
                     platform.PushPointer({engine::PointerEvent::Type::Down, *centre});
                 }},
                {1, [centre](engine::HeadlessPlatform& platform) {
                     platform.PushPointer({engine::PointerEvent::Type::Up, *centre});
                 }}};
    }

    int finishedEvents = 0;
    bool scriptDone() const { return next_ == steps_.size(); }

  private:
    void Advance() {
        if (!menuUp_ || platform_ == nullptr || next_ >= steps_.size()) return;
        if (++waited_ < steps_[next_].waitFrames) return;
        waited_ = 0;
        steps_[next_++].act(*platform_);
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int waited_ = 0;
    bool menuUp_ = false;
    engine::HeadlessPlatform* platform_ = nullptr;
};

// Settings opened from the menu, music switched off, Esc closes the popup, the window's close
// ends the run through the quit notification; the next run starts with the music still off.
TEST(SettingsRun, EscClosesThePopupTheWindowsCloseQuitsAndTheMusicStaysOffInTheNextRun) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-settings-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::vector<std::string> seen;
    using Step = ScriptedRun::Step;
    auto note = [&seen](std::string what) {
        return [&seen, what](engine::HeadlessPlatform&) { seen.push_back(what + " " + TopPopup()); };
    };

    std::vector<Step> first;
    // The menu's panels take taps once they have shown.
    for (Step& s : ScriptedRun::TapOn(60, "settings_button/settingsButton")) first.push_back(std::move(s));
    first.push_back({40, note("opened")});
    for (Step& s : ScriptedRun::TapOn(1, "settings/foreground/music/toggle")) first.push_back(std::move(s));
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
    EXPECT_EQ(seen, (std::vector<std::string>{"opened Settings", "music off", "after Esc null"}));
    EXPECT_EQ(run.finishedEvents, 1) << "the close reaches the game as the quit notification";

    seen.clear();
    std::vector<Step> second{{1, [&seen](engine::HeadlessPlatform& platform) {
                                  seen.push_back(Tavrin::Music::IsEnabled() ? "music on" : "music off");
                                  platform.Push({engine::PlatformEvent::Type::Quit});
                              }}};
    ScriptedRun again;
    EXPECT_EQ(again.Play(data, std::move(second)), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"music off"}));
    fs::remove_all(data);
}

}  // namespace
