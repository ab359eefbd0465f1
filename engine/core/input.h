#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// One pointer event of this frame. Positions are screen pixels, origin at the bottom left. The
// mouse is finger 0; a touch screen's fingers are numbered from 1.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    glm::vec2 position;
    int finger = 0;
};

enum class Key { Escape, Space, Enter, Backspace, Left, Right, Up, Down, F1, F12, Other };

// Pointer (mouse = finger) and keyboard state, fed by the platform before the frame's updates.
class Input {
  public:
    static glm::vec2 pointerPosition() { return position_; }
    static bool pointerHeld() { return held_; }
    // Went down / up during this frame.
    static bool pointerDown() { return down_; }
    static bool pointerUp() { return up_; }
    static std::span<const PointerEvent> pointerEvents() { return events_; }
    static bool keyDown(Key key);

    // With multi-touch off (the game's choice), only one finger counts at a time: while it is
    // down, what other fingers do is dropped, and a finger comes in only by going down while none
    // is. On (the default), every finger's events come through as they happen.
    static void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    static bool multiTouchEnabled() { return multiTouch_; }

    // Platform use.
    static void BeginFrame();
    static void PushPointer(PointerEvent::Type type, glm::vec2 position, int finger = 0);
    static void PushKey(Key key);
    // Back to the start: nothing held or pressed this frame, the pointer at the origin, multi-touch on.
    static void Reset();

  private:
    static inline glm::vec2 position_{0.f};
    static inline bool held_ = false, down_ = false, up_ = false;
    static inline bool multiTouch_ = true;
    static inline int finger_ = 0;  // the finger that went down last
    static inline std::vector<PointerEvent> events_;
    static inline std::uint32_t keys_ = 0;
};

}  // namespace engine
