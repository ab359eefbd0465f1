#pragma once

#include "engine/ui/pointer.h"
#include "framework/core/delegate.h"
#include "framework/entities/node.h"

namespace Tavrin::Entities {

// The swipe area of a store tab: while a drag over it lasts, its "content" child follows the finger
// horizontally; the owner hears the drag's start and end.
class StoreScroll : public Node, public engine::ui::PointerHandler {
  public:
    Delegate<> OnDragBegan, OnDragEnded;

    // A drag is running; the cells under the finger take no tap from it.
    bool isDragging() const { return dragging_; }
    Node* content() const;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const engine::ui::PointerEventData& data) override;
    void OnDrag(const engine::ui::PointerEventData& data) override;
    void OnEndDrag(const engine::ui::PointerEventData& data) override;
    void OnDisable() override;

  private:
    // Canvas units per screen pixel, read off the area's own rectangle.
    float UnitsPerPixel() const;

    bool dragging_ = false;
    float startX_ = 0.f;
};

}  // namespace Tavrin::Entities
