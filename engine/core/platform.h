#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/input.h"

namespace engine {

// What the operating system tells the loop besides pointer and keys (which go to Input directly).
struct PlatformEvent {
    enum class Type { Quit, FocusGained, FocusLost, Paused, Resumed, Resized };
    Type type;
    glm::ivec2 size{0};  // Resized: new drawable size in pixels
};

// The window (or its absence) under the main loop.
class Platform {
  public:
    virtual ~Platform() = default;
    // Pumps pending OS events: pointer and keys into Input, the rest appended to out.
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    // Monotonic seconds.
    virtual double Seconds() const = 0;
    // Drawable size in pixels.
    virtual glm::ivec2 screenSize() const = 0;
    virtual bool hasWindow() const = 0;
};

// No window and no events of its own: for tests, simulation and autoplay. A test may hand it what
// a window would send (a key, a click, the close), which the next poll delivers.
class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(glm::ivec2 size = {540, 960}) : size_(size) {}
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void Push(PlatformEvent event) { events_.push_back(event); }
    void PushKey(Key key) { keys_.push_back(key); }
    void PushPointer(PointerEvent event) { pointers_.push_back(event); }
    void Present() override {}
    double Seconds() const override;
    glm::ivec2 screenSize() const override { return size_; }
    bool hasWindow() const override { return false; }

  private:
    glm::ivec2 size_;
    std::vector<PlatformEvent> events_;
    std::vector<Key> keys_;
    std::vector<PointerEvent> pointers_;
};

}  // namespace engine
