#include "app/race_capture.h"

#include <spdlog/spdlog.h>

#include <filesystem>

#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "game/racers/states_manager.h"

namespace app {

using Tavrin::Application::Managers::StatesManager;

RaceCapture::RaceCapture(engine::MainLoop& loop, std::string folder) : folder_(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    loop.AddHook(engine::Stage::Input, "app.raceCapture.arm", [this] { BeforeFrame(); });
    loop.AddHook(engine::Stage::EndOfFrame, "app.raceCapture.write", [this] { AfterFrame(); });
}

void RaceCapture::BeforeFrame() {
    const int phase = StatesManager::IsGlobalStateGame() ? 1 : StatesManager::IsGlobalStateJetpack() ? 2 : 0;
    const double now = engine::Time::unscaledTime();
    if (phase != phase_) {
        phase_ = phase;
        phaseStart_ = now;
        // Each race is pictured anew, so the files show the run's last race.
        if (phase == 1) raceTaken_ = jetpackTaken_ = false;
    }
    if (!pending_.empty()) return;
    const double inPhase = now - phaseStart_;
    if (phase == 1 && !raceTaken_ && inPhase >= raceShotDelay) {
        raceTaken_ = true;
        pending_ = "race.png";
    } else if (phase == 2 && !jetpackTaken_ && inPhase >= jetpackShotDelay) {
        jetpackTaken_ = true;
        pending_ = "jetpack.png";
    }
    if (!pending_.empty()) engine::render::RenderSystem::CaptureNextFrame(&pixels_);
}

void RaceCapture::AfterFrame() {
    if (pending_.empty()) return;
    engine::render::RenderSystem::CaptureNextFrame(nullptr);
    const std::string path = (std::filesystem::path(folder_) / pending_).string();
    pending_.clear();
    if (pixels_.empty()) {
        spdlog::error("capture: nothing was drawn (no GL context); {} not written", path);
        return;
    }
    if (!pixels_.WritePng(path)) {
        spdlog::error("capture: cannot write {}", path);
        return;
    }
    ++written_;
    spdlog::info("capture: {} ({}x{})", path, pixels_.width(), pixels_.height());
}

}  // namespace app
