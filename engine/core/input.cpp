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

void Input::PushPointer(PointerEvent::Type type, glm::vec2 position) {
    position_ = position;
    if (type == PointerEvent::Type::Down) held_ = down_ = true;
    if (type == PointerEvent::Type::Up) {
        held_ = false;
        up_ = true;
    }
    events_.push_back({type, position});
}

void Input::PushKey(Key key) {
    keys_ |= 1u << static_cast<int>(key);
}

void Input::ResetForTests() {
    BeginFrame();
    held_ = false;
    position_ = {};
}

}  // namespace engine
