#pragma once

// A headless game on the shipped content driven by a script of touches and keys, as a window
// would send them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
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
#include "support/reset_game.h"

namespace tavrin::test {

namespace fs = std::filesystem;

// The name of the popup on top, or "null".
inline std::string TopPopup() {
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
        return TapOn(wait, [path]() -> const engine::SceneObject* {
            const auto* canvas = Tavrin::Managers::CanvasManager::canvas();
            return canvas ? canvas->object().FindChild(path) : nullptr;
        });
    }
    // The same on whatever object `find` answers when the step comes.
    static std::vector<Step> TapOn(int wait, std::function<const engine::SceneObject*()> find) {
        auto centre = std::make_shared<glm::vec2>();
        return {{wait,
                 [find, centre](engine::HeadlessPlatform& platform) {
                     const engine::SceneObject* object = find();
                     ASSERT_NE(object, nullptr) << "no object to tap";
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

}  // namespace tavrin::test
