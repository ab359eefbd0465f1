/*
 * Builds the parts of an on-screen message from scene objects: a root with its own canvas,
 * children stretched over their parent, and a colour or a text added to such an object.
 */
#include "app/overlay_ui.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace app {

engine::SceneObject& OverlayCanvas(const std::string& name, int sortingOrder) {
    engine::SceneObject* root = engine::SceneObject::Create(name);
    root->AddComponent<engine::ui::Canvas>().sortingOrder = sortingOrder;
    return *root;
}

engine::SceneObject& Filling(engine::SceneObject& parent, const std::string& name, float margin) {
    engine::SceneObject* child = engine::SceneObject::Create(name, &parent);
    auto& rect = child->AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = {0.f, 0.f};
    rect.anchorMax = {1.f, 1.f};
    // With the anchors at the parent's corners this is added to the parent's size: a margin of 20
    // in a parent 400 wide gives 400 - 40 = 360.
    rect.sizeDelta = {-2.f * margin, -2.f * margin};
    return *child;
}

void Backdrop(engine::SceneObject& object, const glm::vec4& colour, bool catchesPointer) {
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = colour;
    image.raycastTarget = catchesPointer;
}

engine::ui::Text& Caption(engine::SceneObject& object, float fontSize) {
    auto& caption = object.AddComponent<engine::ui::Text>();
    caption.fontSize = fontSize;
    caption.alignment = engine::render::TextAnchor::MiddleCenter;
    caption.color = {1.f, 1.f, 1.f, 1.f};
    // Clicks over the text go to whatever lies behind it.
    caption.raycastTarget = false;
    return caption;
}

}  // namespace app
