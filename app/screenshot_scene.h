#pragma once

#include <memory>
#include <string>

namespace engine {
class HeadlessGlContext;
class MainLoop;
}  // namespace engine

namespace app {

// Keeps the renderer's GL context (the headless one when there is no window) for as long as the
// loop runs, and shuts the renderer down before the context goes.
class RendererHost {
  public:
    RendererHost();
    ~RendererHost();
    RendererHost(const RendererHost&) = delete;
    RendererHost& operator=(const RendererHost&) = delete;
    bool available() const;

  private:
    friend std::unique_ptr<RendererHost> InstallRenderer(engine::MainLoop&, const std::string&);
    std::unique_ptr<engine::HeadlessGlContext> headless_;
};

// Starts the renderer on the window's context, or on a headless EGL context when the platform has
// no window, and hooks rendering and UI pointer handling into the loop. fontDirectory holds
// DejaVuSans.ttf ("<assets>/Fonts"). Without any GL the game runs on and nothing is drawn.
std::unique_ptr<RendererHost> InstallRenderer(engine::MainLoop& loop, const std::string& fontDirectory);

// A few lit primitives under fog on a bent floor, with a title text, in the current world.
void BuildScreenshotScene();

// Runs one frame of the loop and writes what it drew as PNG; false (logged) without GL or when
// the file cannot be written.
bool RenderScreenshot(engine::MainLoop& loop, const std::string& path);

}  // namespace app
