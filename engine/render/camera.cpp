/*
 * Turns a camera's transform and lens settings into view and projection matrices, and maps points
 * between world, viewport and target pixels with them. The conversions build on pixelSize, which
 * gives the aspect ratio, and on the two matrices, computed afresh at each call. Rendering and the
 * choice of the main camera are left to RenderSystem, which the camera joins in OnEnable and
 * leaves in OnDisable.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

namespace engine::render {

// Null, the camera itself and a camera already stacked are ignored, so repeated calls keep the
// first position.
void Camera::AddToStack(Camera* overlay) {
    if (!overlay || overlay == this) return;
    ObjectId id = overlay->object().id();
    if (std::find(stack_.begin(), stack_.end(), id) == stack_.end()) stack_.push_back(id);
}

void Camera::RemoveFromStack(Camera* overlay) {
    if (overlay) std::erase(stack_, overlay->object().id());
}

// Ids of vanished objects still count in stackCount, so a loop over the stack must expect nullptr
// in between.
Camera* Camera::GetStacked(int index) const {
    if (index < 0 || index >= stackCount()) return nullptr;
    SceneObject* o = world().Resolve(stack_[static_cast<size_t>(index)]);
    return o ? o->GetComponent<Camera>() : nullptr;
}

// At least one pixel each way, so aspect never divides by zero. A rect 0.5 wide on a 1920x1080
// target gives 960x1080.
glm::ivec2 Camera::pixelSize() const {
    glm::ivec2 full = target_ ? glm::ivec2(target_->width(), target_->height()) : RenderSystem::screenSize();
    return glm::max(glm::ivec2(glm::vec2(full) * glm::vec2(rect.z, rect.w)), glm::ivec2(1));
}

float Camera::aspect() const {
    glm::ivec2 size = pixelSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Rigid pose only; GL looks down -z, our cameras down +z, so z is flipped.
    glm::mat4 pose =
        glm::translate(glm::mat4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The flip is applied after the inverse: a point 5 units ahead has z = 5 in the camera's own
    // space and -5 here, which is why WorldToViewportPoint negates eye.z.
    return glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // Size 5 at aspect 2 shows 10 units in height and 20 in width.
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.f);
    glm::vec4 clip = projectionMatrix() * eye;
    float w = clip.w != 0.f ? clip.w : 1e-6f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    glm::vec2 size(pixelSize());
    glm::ivec2 full = target_ ? glm::ivec2(target_->width(), target_->height()) : RenderSystem::screenSize();
    // The rect's corner is added in full target pixels: with x and width 0.5 on an 800 wide
    // target, viewport x 0.5 lands at 400 + 0.5 * 400 = 600.
    glm::vec2 offset = glm::vec2(rect.x, rect.y) * glm::vec2(full);
    return {offset.x + v.x * size.x, offset.y + v.y * size.y, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    // A point at view depth z: find it on the ray through the viewport point.
    glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    glm::vec2 ndc = glm::vec2(viewport) * 2.f - 1.f;
    glm::vec4 nearH = inv * glm::vec4(ndc, -1.f, 1.f), farH = inv * glm::vec4(ndc, 1.f, 1.f);
    glm::vec3 nearP = glm::vec3(nearH) / nearH.w, farP = glm::vec3(farH) / farH.w;
    glm::vec3 fwd = transform().forward();
    glm::vec3 camPos = transform().position();
    // Depths are measured along forward, not along the ray, so z means the same at the edges as in
    // the centre. With planes at 0.3 and 1000, z = 10 gives t = 9.7 / 999.7.
    float dn = glm::dot(nearP - camPos, fwd), df = glm::dot(farP - camPos, fwd);
    float t = df != dn ? (viewport.z - dn) / (df - dn) : 0.f;
    return nearP + (farP - nearP) * t;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec2 size(pixelSize());
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

// Two points one unit of depth apart give the direction, which serves perspective and orthographic
// views alike. The origin lies on the near plane, not at the camera.
Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    glm::vec3 a = ViewportToWorldPoint({viewport, nearClipPlane});
    glm::vec3 b = ViewportToWorldPoint({viewport, nearClipPlane + 1.f});
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec2 size(pixelSize());
    return ViewportPointToRay(screen / size);
}

void Camera::Render() {
    RenderSystem::RenderCamera(*this);
}

Camera* Camera::main() {
    return RenderSystem::MainCamera();
}

void Camera::OnEnable() {
    RenderSystem::Register(this);
}
void Camera::OnDisable() {
    RenderSystem::Unregister(this);
}

}  // namespace engine::render
