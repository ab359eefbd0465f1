/*
 * Works out where a UI object lies by walking up its parents to the root canvas and placing each
 * rect in the one above it. FrameOf does the walk and Place a single step; rect, size, corners and
 * screen matrix are all read from the resulting frame. No frame is stored here, so a changed
 * anchor, size or parent shows at the next call.
 */
#include "engine/ui/rect_transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/canvas.h"

namespace engine::ui {

glm::vec3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition, transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& p) {
    anchoredPosition = glm::vec2(p);
    glm::vec3 local = transform().localPosition();
    transform().SetLocalPosition({local.x, local.y, p.z});
}

RectTransform::Frame RectTransform::Place(const Frame& parent) const {
    glm::vec2 parentMin(parent.rect.x, parent.rect.y),
        parentSize(parent.rect.z - parent.rect.x, parent.rect.w - parent.rect.y);
    // In a parent 200 wide, anchors 0 and 1 with a sizeDelta of -20 give a width of 180; equal
    // anchors give sizeDelta alone.
    glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    glm::vec2 minAnchor = parentMin + parentSize * anchorMin, maxAnchor = parentMin + parentSize * anchorMax;
    glm::vec2 position = minAnchor + (maxAnchor - minAnchor) * pivot + anchoredPosition;
    Frame f;
    // Scale applies first, then rotation, then the move, so the object scales and turns around its
    // pivot, the origin of f.rect.
    f.matrix =
        parent.matrix * glm::translate(glm::mat4(1.f), glm::vec3(position, transform().localPosition().z)) *
        glm::mat4_cast(transform().localRotation()) * glm::scale(glm::mat4(1.f), transform().localScale());
    f.rect = {-pivot * size, (1.f - pivot) * size};
    return f;
}

RectTransform::Frame RectTransform::FrameOf(const SceneObject& object) {
    // A root canvas ends the walk, even when it has a rect transform or a parent of its own.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->rootFrame();
    Frame parent = object.parent() ? FrameOf(*object.parent()) : Frame{};
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->Place(parent);
    return parent;
}

glm::vec4 RectTransform::rect() const {
    return FrameOf(object()).rect;
}

glm::vec2 RectTransform::size() const {
    glm::vec4 r = rect();
    return {r.z - r.x, r.w - r.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
    Frame parent = object().parent() ? FrameOf(*object().parent()) : Frame{};
    float parentSize = axis == 0 ? parent.rect.z - parent.rect.x : parent.rect.w - parent.rect.y;
    // The size formula of Place solved for sizeDelta: parent 200, anchor span 0.5 and value 150
    // give 50.
    sizeDelta[axis] = value - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

glm::mat4 RectTransform::localToScreen() const {
    return FrameOf(object()).matrix;
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    Frame f = FrameOf(object());
    const glm::vec2 corners[4] = {
        {f.rect.x, f.rect.y}, {f.rect.x, f.rect.w}, {f.rect.z, f.rect.w}, {f.rect.z, f.rect.y}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(f.matrix * glm::vec4(corners[i], 0.f, 1.f));
}

}  // namespace engine::ui
