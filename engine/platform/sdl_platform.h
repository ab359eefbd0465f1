#pragma once

#include <memory>
#include <string>

#include "engine/core/platform.h"

struct SDL_Window;

namespace engine {

struct WindowDef {
    std::string title = "Tavrin Racer";
    glm::ivec2 size{540, 960};  // portrait, like the phone the game was made for
    bool resizable = true;
    bool vsync = true;
};

// A desktop window with an OpenGL 3.3 core context; the mouse stands in for the finger.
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
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool mouseHeld_ = false;
};

}  // namespace engine
