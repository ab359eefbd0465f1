/*
 * Folds the events pushed each frame into static state; BeginFrame clears the per-frame part,
 * while the held flag, position and finger carry over.
 */
#include "engine/core/input.h"

namespace engine {

bool Input::keyDown(Key key) {
    return keys_ & (1u << static_cast<int>(key));
}

void Input::BeginFrame() {
    down_ = up_ = false;
    events_.clear();
    keys_ = 0;
}

void Input::PushPointer(PointerEvent::Type type, glm::vec2 position, int finger) {
    const bool down = type == PointerEvent::Type::Down;
    // With multi-touch off and finger 1 held, finger 2's events are dropped; once finger 1 lifts,
    // finger 2 still needs a Down to get in.
    if (!multiTouch_ && finger != finger_ && !(down && !held_)) return;
    if (down) finger_ = finger;
    position_ = position;
    if (down) held_ = down_ = true;
    if (type == PointerEvent::Type::Up) {
        held_ = false;
        up_ = true;
    }
    events_.push_back({type, position, finger});
}

void Input::PushKey(Key key) {
    keys_ |= 1u << static_cast<int>(key);
}

void Input::Reset() {
    BeginFrame();
    held_ = false;
    position_ = {};
    multiTouch_ = true;
    finger_ = 0;
}

}  // namespace engine
