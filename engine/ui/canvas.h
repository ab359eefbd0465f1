#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_id.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine::render {
class Camera;
}

namespace engine::ui {

class Graphic;

enum class CanvasRenderMode {
    ScreenSpaceOverlay,  // over the whole screen after every camera
    ScreenSpaceCamera,   // after its camera's 3D pass, into that camera's target
};

// The root of a UI tree. Scales a portrait reference resolution to its target and draws the graphics
// below it in hierarchy order (later siblings on top). A canvas below another canvas is part of
// the outer one.
class Canvas : public Component, public render::RenderOverlay {
  public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    // Default 1080×1920.
    glm::vec2 referenceResolution{1080.f, 1920.f};
    // 0 scales by width, 1 by height, between blends them (log scale). Default 0.5.
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in ascending order; the highest gets the pointer first.
    int sortingOrder = 0;

    // The camera of ScreenSpaceCamera; without one the canvas draws as an overlay.
    render::Camera* worldCamera() const;
    void SetWorldCamera(render::Camera* camera);

    bool isRootCanvas() const;
    // Target pixels per canvas unit.
    float scaleFactor() const;
    // Pixels of the target it draws into.
    glm::ivec2 targetSize() const;
    // The canvas's own rect (canvas units, centred) and matrix to pixels.
    RectTransform::Frame rootFrame() const;

    // One drawn graphic of the last layout pass, in draw order.
    struct Element {
        Graphic* graphic;
        glm::mat4 matrix;
        glm::vec4 rect;
        float alpha;
        bool raycastable;
    };
    // Lays the tree out and lists what it draws.
    const std::vector<Element>& Collect();
    // The top-most raycastable graphic at a screen point, or nullptr: the last raycastable of
    // Collect's list under the point, found from the top down without listing the rest.
    Graphic* Raycast(const glm::vec2& screen);

    // Every enabled root canvas, for the pointer.
    static const std::vector<Canvas*>& all();

    render::Camera* overlayCamera() const override;
    int overlayLayer() const override { return object().layer(); }
    int overlayOrder() const override { return sortingOrder; }
    void DrawOverlay(glm::ivec2 targetSize) override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Inherited {
        float alpha;
        bool interactable;
        bool blocks;
    };
    // The frame of o in its parent's and what o's canvas group makes of what it inherits.
    RectTransform::Frame Enter(const SceneObject& o, const RectTransform::Frame& parent, Inherited& inherited,
                               bool isRoot) const;
    void Visit(SceneObject& o, const RectTransform::Frame& parent, Inherited inherited, bool isRoot);
    Graphic* RaycastVisit(const SceneObject& o, const RectTransform::Frame& parent, Inherited inherited,
                          bool isRoot, const glm::vec2& screen) const;

    ObjectId cameraObject_;
    std::vector<Element> elements_;
    render::UiDrawList list_;
};

}  // namespace engine::ui
