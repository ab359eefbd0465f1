#pragma once

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace engine::ui {

// What a pointer event tells its handler. Positions in screen pixels, origin bottom left.
struct PointerEventData {
    glm::vec2 position{0.f};
    glm::vec2 pressPosition{0.f};
    glm::vec2 delta{0.f};  // since the previous event of this pointer
    bool dragging = false;
    int pointerId = 0;
    SceneObject* target = nullptr;  // the object that received the event
};

// Mixed into a component to receive pointer events. A press goes to the top-most raycast target's
// nearest object (itself or an ancestor) holding a handler; the release goes to that same object,
// and a click follows when the release happens over it too.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // While the pointer is held: it entered or left the pressed element.
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    // True to receive drags; the nearest such handler from the pressed element up gets them.
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine::ui
