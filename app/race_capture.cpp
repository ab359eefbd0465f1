/*
 * Takes up to two pictures per race across the two ends of a frame: the Input hook decides by
 * phase and elapsed time whether one is due and asks the renderer for the pixels, and the
 * EndOfFrame hook writes them. The file name in pending_ links the two and is empty while no
 * picture is asked for.
 */
#include "app/race_capture.h"

#include <spdlog/spdlog.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/core/main_loop.h"
#include "engine/render/render_system.h"

namespace app {

RaceCapture::RaceCapture(engine::MainLoop& loop, std::string folder) : folder_(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        throw std::runtime_error("capture: cannot create the folder " + folder_ + ": " + error.message());
    // Checked up front, so an unwritable folder stops the run here and not at the first picture.
    if (::access(folder_.c_str(), W_OK) != 0)
        throw std::runtime_error("capture: cannot write into " + folder_ + ": " + std::strerror(errno));
    loop.AddHook(engine::Stage::Input, "app.raceCapture.arm", [this] { BeforeFrame(); });
    loop.AddHook(engine::Stage::EndOfFrame, "app.raceCapture.write", [this] { AfterFrame(); });
}

void RaceCapture::BeforeFrame() {
    // Each race is pictured anew, so the files show the run's last race.
    if (clock_.Advance() && clock_.phase() == RacePhase::Game) raceTaken_ = jetpackTaken_ = false;
    if (!pending_.empty()) return;
    if (clock_.phase() == RacePhase::Game && !raceTaken_ && clock_.elapsed() >= raceShotDelay) {
        // Marked when asked for, not when written, so a failed picture is not tried again in the
        // same race.
        raceTaken_ = true;
        pending_ = "race.png";
    } else if (clock_.phase() == RacePhase::Jetpack && !jetpackTaken_ &&
               clock_.elapsed() >= jetpackShotDelay) {
        jetpackTaken_ = true;
        pending_ = "jetpack.png";
    }
    if (!pending_.empty()) engine::render::RenderSystem::CaptureNextFrame(&pixels_);
}

void RaceCapture::AfterFrame() {
    if (pending_.empty()) return;
    // Withdraws the request, so later frames are not copied into pixels_.
    engine::render::RenderSystem::CaptureNextFrame(nullptr);
    const std::string path = (std::filesystem::path(folder_) / pending_).string();
    pending_.clear();
    if (pixels_.empty()) {
        spdlog::error("capture: nothing was drawn (no GL context); {} not written", path);
        // A failure does not stop the race; Play reads the count afterwards to choose the exit
        // code.
        ++failed_;
        return;
    }
    if (!pixels_.WritePng(path)) {
        spdlog::error("capture: cannot write {}", path);
        ++failed_;
        return;
    }
    ++written_;
    spdlog::info("capture: {} ({}x{})", path, pixels_.width(), pixels_.height());
}

}  // namespace app
