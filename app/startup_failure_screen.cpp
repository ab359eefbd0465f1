/*
 * Puts the cause of a failed start-up on the screen and keeps a loop running until it is dismissed
 * or times out. ShowStartupFailure makes the world and the loop and installs rendering and UI
 * events on that loop before Create builds the canvas. A click or a key ends in Close, whose
 * callback asks the same loop to quit, which lets Run return.
 */
#include "app/startup_failure_screen.h"

#include <chrono>
#include <thread>
#include <utility>

#include "app/overlay_ui.h"
#include "engine/core/input.h"
#include "engine/core/main_loop.h"
#include "engine/core/platform.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app {
namespace {

constexpr double kMaxSeconds = 600.0;
constexpr double kFrameSeconds = 1.0 / 30.0;

// A band of the screen, from `bottom` to `top` (0 the bottom edge, 1 the top).
engine::SceneObject& Band(engine::SceneObject& parent, const std::string& name, float bottom, float top) {
    engine::SceneObject& band = Filling(parent, name, 60.f);
    auto* rect = band.GetComponent<engine::ui::RectTransform>();
    // With sizeDelta.y at zero the anchors alone set the height: the title's 0.68 to 0.80 takes
    // 12% of its parent.
    rect->anchorMin.y = bottom;
    rect->anchorMax.y = top;
    rect->sizeDelta.y = 0.f;
    return band;
}

}  // namespace

StartupFailureScreen& StartupFailureScreen::Create(const std::string& cause, std::function<void()> onClose) {
    engine::SceneObject& root = OverlayCanvas("start-up failure", kStartupFailureOrder);
    engine::SceneObject& panel = Filling(root, "panel");
    Backdrop(panel, {0.10f, 0.11f, 0.16f, 1.f}, true);
    Caption(Band(panel, "title", 0.68f, 0.80f), 64.f).SetText("<b>TAVRIN RACER COULD NOT START</b>");
    engine::ui::Text& because = Caption(Band(panel, "cause", 0.30f, 0.66f), 36.f);
    // The cause quotes files and values; none of it is markup.
    because.richText = false;
    because.SetText(cause);
    engine::ui::Text& hint = Caption(Band(panel, "hint", 0.18f, 0.26f), 40.f);
    hint.color = {0.75f, 0.78f, 0.85f, 1.f};
    hint.SetText("Click or press any key to close");
    return panel.AddComponent<StartupFailureScreen>(because, std::move(onClose));
}

StartupFailureScreen::StartupFailureScreen(engine::ui::Text& cause, std::function<void()> onClose)
    : cause_(cause), onClose_(std::move(onClose)) {
    Wants(engine::kUpdate);
}

const std::string& StartupFailureScreen::cause() const {
    return cause_.GetText();
}

void StartupFailureScreen::Update() {
    // Walks the key values from 0 through Key::Other, so a key numbered after Other would not
    // close the screen.
    for (int key = 0; key <= static_cast<int>(engine::Key::Other); ++key)
        if (engine::Input::keyDown(static_cast<engine::Key>(key))) return Close();
}

void StartupFailureScreen::Close() {
    // Emptied before the call, so a click and a key in the same frame, or a second press while the
    // loop winds down, run the callback once.
    if (auto done = std::exchange(onClose_, nullptr)) done();
}

std::int64_t ShowStartupFailure(engine::Platform& platform, const std::string& cause) {
    engine::World world;
    engine::MainLoop loop(world, platform, engine::LoopSettings{});
    engine::render::RenderSystem::Install(loop);
    engine::ui::EventSystem::Install(loop);
    // A still screen needs few frames: at most 30 a second, whatever the display's pacing.
    const double start = platform.Seconds();
    double next = start;
    loop.AddHook(engine::Stage::EndOfFrame, "app.failurePacing", [&] {
        // With next at 10.033 and now at 10.010 it sleeps 23 ms; at 10.050 the schedule restarts
        // from now, so a slow frame is not followed by a burst of unpaced ones.
        next += kFrameSeconds;
        const double now = platform.Seconds();
        if (next > now)
            std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
        else
            next = now;
        if (now - start > kMaxSeconds) loop.RequestQuit();
    });
    // This callback and the pacing hook refer to locals here, so the loop has to finish inside
    // this function.
    StartupFailureScreen::Create(cause, [&loop] { loop.RequestQuit(); });
    return loop.Run();
}

}  // namespace app
