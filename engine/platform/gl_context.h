#pragma once

#include <memory>
#include <string>

namespace engine {

// An OpenGL 3.3 core context with no window and no display (EGL surfaceless on Mesa), for tests,
// headless runs and screenshots. It has no default framebuffer: draw into render targets.
class HeadlessGlContext {
  public:
    // Null when no context can be had; error (when given) then holds the reason.
    static std::unique_ptr<HeadlessGlContext> Create(std::string* error = nullptr);
    ~HeadlessGlContext();
    HeadlessGlContext(const HeadlessGlContext&) = delete;
    HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

    // Makes this context current on the calling thread.
    bool MakeCurrent();

  private:
    HeadlessGlContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
};

// True when some GL context (SDL window or headless) is current on this thread.
bool GlContextCurrent();

}  // namespace engine
