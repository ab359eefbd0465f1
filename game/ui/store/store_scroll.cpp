#include "game/ui/store/store_scroll.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace Tavrin::Entities {

Node* StoreScroll::content() const {
    engine::SceneObject* child = object().FindChild("content");
    return child != nullptr ? child->GetComponent<Node>() : nullptr;
}

float StoreScroll::UnitsPerPixel() const {
    const auto* rect = object().GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) return 1.f;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    const float pixels = corners[2].x - corners[0].x;
    const float units = rect->size().x;
    return pixels > 0.f && units > 0.f ? units / pixels : 1.f;
}

void StoreScroll::OnBeginDrag(const engine::ui::PointerEventData&) {
    dragging_ = true;
    // The owner stops the page move first, so the drag starts from where the content stands.
    OnDragBegan.Invoke();
    if (Node* c = content()) startX_ = c->GetLocalPositionX();
}

void StoreScroll::OnDrag(const engine::ui::PointerEventData& data) {
    if (!dragging_) return;
    // Measured from the press, so the content stays under the finger from its first pixel.
    if (Node* c = content())
        c->SetLocalPositionX(startX_ + (data.position.x - data.pressPosition.x) * UnitsPerPixel());
}

void StoreScroll::OnEndDrag(const engine::ui::PointerEventData& data) {
    if (!dragging_) return;
    OnDrag(data);
    dragging_ = false;
    OnDragEnded.Invoke();
}

void StoreScroll::OnDisable() {
    dragging_ = false;
    Node::OnDisable();
}

}  // namespace Tavrin::Entities
