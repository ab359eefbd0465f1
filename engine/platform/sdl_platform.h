#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/frame_pacer.h"
#include "engine/core/platform.h"

struct SDL_Window;

namespace engine {

struct WindowDef {
    std::string title = "Tavrin Racer";
    glm::ivec2 size{540, 960};  // portrait, like the phone the game was made for
    bool resizable = true;
    bool vsync = true;
};

// A desktop window with an OpenGL 3.3 core context; the mouse stands in for the finger, and a
// touch screen's fingers come as themselves. Frames are shown no faster than FrameRate::target().
class SdlPlatform : public Platform {
  public:
    // Throws std::runtime_error with SDL's reason when no window or context can be had.
    explicit SdlPlatform(const WindowDef& def);
    ~SdlPlatform() override;

    void PollEvents(std::vector<PlatformEvent>& out) override;
    void Present() override;
    double Seconds() const override;
    glm::ivec2 screenSize() const override;
    bool hasWindow() const override { return true; }

    SDL_Window* window() const { return window_; }
    // True when a display can be reached at all (the app picks headless otherwise).
    static bool DisplayAvailable();

  private:
    // The finger number (1 up) of a touch screen's finger id, given out while it is down.
    int FingerOf(std::int64_t touchFinger, bool down, bool up);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool mouseHeld_ = false;
    bool shown_ = false;  // the window is shown with its first frame
    FramePacer pacer_;
    std::array<std::optional<std::int64_t>, 10> fingers_{};
};

}  // namespace engine
