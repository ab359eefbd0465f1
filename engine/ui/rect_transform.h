#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine::ui {

// Layout of a UI object inside its parent's rect, in canvas units (reference pixels). The pivot
// sits at anchor reference + anchoredPosition; the size is the anchors' span of the parent plus
// sizeDelta. The object's Transform adds its local rotation, scale and z.
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    // Anchored position with the Transform's local z.
    glm::vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const glm::vec3& p);
    // Own rect relative to the pivot: min corner in xy, max corner in zw.
    glm::vec4 rect() const;
    glm::vec2 size() const;
    // Sets the size along x (axis 0) or y (axis 1) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Corners in screen pixels (origin bottom left): bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // Canvas units to screen pixels, with the pivot at the origin.
    glm::mat4 localToScreen() const;

    // Layout step shared with the canvas: this object's matrix and rect from its parent's.
    struct Frame {
        glm::mat4 matrix{1.f};
        glm::vec4 rect{0.f};
    };
    Frame Place(const Frame& parent) const;
    // The frame of any UI object: a root canvas, a rect transform, or its parent's for neither.
    static Frame FrameOf(const SceneObject& object);
};

}  // namespace engine::ui
