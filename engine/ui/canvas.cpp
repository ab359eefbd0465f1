/*
 * Lays out a UI tree in target pixels, for drawing and for hit tests. Enter works out an object's
 * frame and inherited group state for two walks: Visit lists graphics front to back of the
 * hierarchy, and RaycastVisit asks them in reverse. A rule about which objects count must change
 * in both walks, or the pointer would hit something other than what is drawn. DrawOverlay rebuilds
 * the list on each call, while Raycast computes its frames afresh and does not read the list.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

render::Camera* Canvas::worldCamera() const {
    if (!cameraObject_.IsValid()) return nullptr;
    World* world = World::CurrentOrNull();
    SceneObject* o = world ? world->Resolve(cameraObject_) : nullptr;
    return o ? o->GetComponent<render::Camera>() : nullptr;
}

void Canvas::SetWorldCamera(render::Camera* camera) {
    // Keeps the id of the camera's object, not a pointer; worldCamera resolves it on each call and
    // answers null once it no longer resolves.
    cameraObject_ = camera ? camera->object().id() : ObjectId{};
}

bool Canvas::isRootCanvas() const {
    for (const SceneObject* p = object().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

render::Camera* Canvas::overlayCamera() const {
    if (renderMode != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
    render::Camera* camera = worldCamera();
    // An inactive camera counts as none, so targetSize falls back to the screen size.
    return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

glm::ivec2 Canvas::targetSize() const {
    render::Camera* camera = overlayCamera();
    return camera ? camera->pixelSize() : render::RenderSystem::screenSize();
}

float Canvas::scaleFactor() const {
    glm::vec2 size(targetSize());
    // Blending in log space lets opposite ratios cancel. A 2160×960 target against 1080×1920 gives
    // w = 1 and h = -1, so a match of 0.5 yields a scale of 1, where averaging the ratios 2 and
    // 0.5 would give 1.25.
    float w = std::log2(size.x / referenceResolution.x), h = std::log2(size.y / referenceResolution.y);
    return std::exp2(glm::mix(w, h, glm::clamp(matchWidthOrHeight, 0.f, 1.f)));
}

RectTransform::Frame Canvas::rootFrame() const {
    glm::vec2 size(targetSize());
    float scale = scaleFactor();
    // For a 2160×3840 target at scale 2, half is (540, 960). The matrix takes x = -540 to -540 * 2
    // + 1080 = 0 and x = 540 to 2160, so the rect exactly covers the target.
    glm::vec2 half = size / scale * 0.5f;
    RectTransform::Frame f;
    f.matrix =
        glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(size * 0.5f, 0.f)), glm::vec3(scale, scale, 1.f));
    f.rect = {-half, half};
    return f;
}

RectTransform::Frame Canvas::Enter(const SceneObject& o, const RectTransform::Frame& parent,
                                   Inherited& inherited, bool isRoot) const {
    RectTransform::Frame frame = parent;
    if (isRoot) {
        frame = rootFrame();
    } else if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
        frame = rt->Place(parent);
    }
    if (const CanvasGroup* group = o.GetComponent<CanvasGroup>(); group && group->enabled()) {
        // The reset comes before the group's own values, which therefore still apply. Without it,
        // an alpha of 0.5 under another 0.5 gives 0.25.
        if (group->ignoreParentGroups) inherited = {1.f, true, true};
        inherited.alpha *= group->alpha;
        inherited.interactable = inherited.interactable && group->interactable;
        inherited.blocks = inherited.blocks && group->blocksRaycasts;
    }
    return frame;
}

// inherited is passed by value, so what Enter changes for this object reaches its children but not
// its siblings.
void Canvas::Visit(SceneObject& o, const RectTransform::Frame& parent, Inherited inherited, bool isRoot) {
    if (!o.activeInHierarchy()) return;
    const RectTransform::Frame frame = Enter(o, parent, inherited, isRoot);
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        // A disabled graphic is left out, but the children of its object are still visited; only
        // an inactive object cuts off its subtree.
        if (!g || !g->enabled()) continue;
        elements_.push_back({g, frame.matrix, frame.rect, inherited.alpha,
                             g->raycastTarget && inherited.interactable && inherited.blocks});
    }
    for (SceneObject* child : o.children()) Visit(*child, frame, inherited, false);
}

// The returned list is the canvas's own and is overwritten by the next Collect or DrawOverlay.
const std::vector<Canvas::Element>& Canvas::Collect() {
    elements_.clear();
    Visit(object(), {}, {1.f, true, true}, true);
    return elements_;
}

namespace {

bool Hits(const Graphic& graphic, const RectTransform::Frame& frame, const glm::vec2& screen) {
    // Taking the point into the frame's own space keeps the test a plain min/max comparison even
    // under a rotated matrix. The rect holds min x, min y, max x, max y, edges included.
    const glm::mat4 inv = glm::inverse(frame.matrix);
    const glm::vec2 local(inv * glm::vec4(screen, 0.f, 1.f));
    const glm::vec4& r = frame.rect;
    return local.x >= r.x && local.x <= r.z && local.y >= r.y && local.y <= r.w && graphic.HitLocal(local, r);
}

}  // namespace

// Collect's order backwards, stopping at the first hit: later children draw over earlier ones and
// every child over its parent, so they are asked first.
Graphic* Canvas::RaycastVisit(const SceneObject& o, const RectTransform::Frame& parent, Inherited inherited,
                              bool isRoot, const glm::vec2& screen) const {
    if (!o.activeInHierarchy()) return nullptr;
    const RectTransform::Frame frame = Enter(o, parent, inherited, isRoot);
    const std::span<SceneObject* const> children = o.children();
    for (std::size_t i = children.size(); i-- > 0;)
        if (Graphic* hit = RaycastVisit(*children[i], frame, inherited, false, screen)) return hit;
    // Tested only after the children: a group below with ignoreParentGroups can turn both flags
    // back on, and an earlier return would miss its graphics.
    if (!inherited.interactable || !inherited.blocks) return nullptr;
    const auto& components = o.components();
    for (std::size_t i = components.size(); i-- > 0;) {
        auto* g = dynamic_cast<Graphic*>(components[i].get());
        if (g && g->enabled() && g->raycastTarget && Hits(*g, frame, screen)) return g;
    }
    return nullptr;
}

Graphic* Canvas::Raycast(const glm::vec2& screen) {
    return RaycastVisit(object(), {}, {1.f, true, true}, true, screen);
}

void Canvas::DrawOverlay(glm::ivec2) {
    // Nested canvases are registered too, but the root's walk already lists their graphics;
    // without this they would be drawn twice.
    if (!isRootCanvas()) return;
    Collect();
    list_.Clear();
    for (const Element& e : elements_) e.graphic->Populate(e.matrix, e.rect, e.alpha, list_);
    render::RenderSystem::DrawUi(list_, targetSize());
}

const std::vector<Canvas*>& Canvas::all() {
    return Registry();
}

void Canvas::OnEnable() {
    render::RenderSystem::Register(static_cast<render::RenderOverlay*>(this));
    // Appended in the order of enabling, which EventSystem::Raycast uses to break ties. Nested
    // canvases are in the list as well, so its readers must filter with isRootCanvas.
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    render::RenderSystem::Unregister(static_cast<render::RenderOverlay*>(this));
    std::erase(Registry(), this);
}

}  // namespace engine::ui
