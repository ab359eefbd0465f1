#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_id.h"

namespace engine::render {

class RenderTexture;

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };
// A base camera renders on its own; an overlay camera only as part of a base camera's stack,
// drawn after it into the same target with its depth cleared.
enum class CameraRenderType { Base, Overlay };

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;  // unit length
};

// Looks along its transform's +z with +y up; the game's left-handed axes render unmirrored.
class Camera : public Component {
  public:
    bool orthographic = false;
    // Vertical field of view in degrees (perspective). Default 60.
    float fieldOfView = 60.f;
    // Half the vertical view height in world units (orthographic). Default 5.
    float orthographicSize = 5.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    // Layers it draws; every layer by default.
    std::uint32_t cullingMask = ~0u;
    // Base cameras render in ascending depth.
    float depth = 0.f;
    CameraRenderType renderType = CameraRenderType::Base;
    // Normalised viewport of the target: x, y, width, height. Default the whole target.
    glm::vec4 rect{0, 0, 1, 1};

    // Where it draws; nullptr for the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }

    // Overlay cameras drawn after this one, in order. Kept by object id, so a stacked camera
    // that goes away simply drops out.
    void AddToStack(Camera* overlay);
    void RemoveFromStack(Camera* overlay);
    int stackCount() const { return static_cast<int>(stack_.size()); }
    // The stacked camera at index, or nullptr when it is gone.
    Camera* GetStacked(int index) const;

    // Target size in pixels, scaled by rect.
    glm::ivec2 pixelSize() const;
    float aspect() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    // x, y in 0..1 over the viewport (origin bottom left), z the distance in front of the camera.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // x, y in target pixels (origin bottom left), z the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // z is the distance in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // Renders this camera (and its stack) now, outside the frame; used for previews.
    void Render();

    // First enabled camera whose object is tagged "MainCamera".
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<RenderTexture> target_;
    std::vector<ObjectId> stack_;
};

}  // namespace engine::render
