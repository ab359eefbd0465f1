#pragma once

#include "engine/core/object_id.h"
#include "engine/ui/pointer.h"

namespace engine {
class MainLoop;
}

namespace engine::ui {

class Graphic;

// Turns the frame's pointer events into press, release, click, enter/exit and drag calls on the
// UI, hit-testing canvases from the top-most down (highest sorting order, then last drawn).
class EventSystem {
  public:
    // Adds the Input stage hook "ui.pointer".
    static void Install(MainLoop& loop);
    // Handles this frame's pointer events (Input::pointerEvents()).
    static void Process();
    // The top-most raycast target at a screen point, or nullptr.
    static Graphic* Raycast(const glm::vec2& screen);
    // Pixels the pointer must travel while held before a drag begins. Default 10.
    static float dragThreshold() { return dragThreshold_; }
    static void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    // The mouse is one finger; with multi-touch off, further touches would be ignored.
    static bool multiTouchEnabled() { return multiTouch_; }
    static void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
    // True while a pointer is held over (or was pressed on) some UI element.
    static bool isPointerOverUi() { return pressed_.IsValid() || hovered_.IsValid(); }
    // Forgets the pointer state; for tests.
    static void Reset();

  private:
    static void PointerDown(const glm::vec2& position);
    static void PointerMove(const glm::vec2& position);
    static void PointerUp(const glm::vec2& position);

    static inline float dragThreshold_ = 10.f;
    static inline bool multiTouch_ = true;
    static inline bool held_ = false;
    static inline bool dragging_ = false;
    static inline ObjectId pressed_;  // handler object that got the press
    static inline ObjectId dragged_;  // handler object that gets drags
    static inline ObjectId hovered_;  // handler object under the held pointer
    static inline PointerEventData data_;
};

}  // namespace engine::ui
