#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine::render {
class Camera;
class MeshRenderer;
class SpriteRenderer;
class TextMesh;
}  // namespace engine::render
namespace engine::ui {
class CanvasGroup;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Tavrin::Entities {

// Root of the entity chain: a script component on one scene object that reads and writes the
// position, rotation, scale, colour, fade, flip and fill of that object, whatever visual components
// it carries. It holds no state; every call looks at the object's own components (never children).
// On a UI object (one with a rect transform) position and local position are both its anchored
// 3D position. Angles are degrees, colours r, g, b, a in 0..1.
class Base : public engine::Component {
  public:
    // The shader colour property every material colour and fade of the entity chain uses.
    static constexpr std::string_view materialColorValue = "_BaseColor";

    // Position
    glm::vec3 GetLocalPosition() const;
    float GetLocalPositionX() const { return GetLocalPosition().x; }
    float GetLocalPositionY() const { return GetLocalPosition().y; }
    float GetLocalPositionZ() const { return GetLocalPosition().z; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalPosition(float x, float y, float z) { SetLocalPosition(glm::vec3(x, y, z)); }
    // Keeps the current z.
    void SetLocalPosition(float x, float y) { SetLocalPosition(x, y, GetLocalPositionZ()); }
    void SetLocalPositionX(float x);
    void SetLocalPositionY(float y);
    void SetLocalPositionZ(float z);

    glm::vec3 GetPosition() const;
    float GetPositionX() const { return GetPosition().x; }
    float GetPositionY() const { return GetPosition().y; }
    float GetPositionZ() const { return GetPosition().z; }
    void SetPosition(const glm::vec3& p);
    void SetPosition(float x, float y, float z) { SetPosition(glm::vec3(x, y, z)); }
    void SetPosition(float x, float y) { SetPosition(x, y, GetPositionZ()); }
    void SetPositionX(float x);
    void SetPositionY(float y);
    void SetPositionZ(float z);

    // Rotation
    glm::vec3 GetLocalRotation() const;
    float GetLocalRotationX() const { return GetLocalRotation().x; }
    float GetLocalRotationY() const { return GetLocalRotation().y; }
    float GetLocalRotationZ() const { return GetLocalRotation().z; }
    glm::quat GetLocalQuaternion() const;
    void SetLocalRotation(const glm::vec3& euler);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalRotation(float x, float y, float z) { SetLocalRotation(glm::vec3(x, y, z)); }
    // Keeps the current x and y.
    void SetLocalRotation(float z);
    void SetLocalRotationX(float x);
    void SetLocalRotationY(float y);
    void SetLocalRotationZ(float z);

    glm::vec3 GetRotation() const;
    float GetRotationX() const { return GetRotation().x; }
    float GetRotationY() const { return GetRotation().y; }
    float GetRotationZ() const { return GetRotation().z; }
    glm::quat GetQuaternion() const;
    void SetRotation(const glm::vec3& euler);
    void SetRotation(const glm::quat& q);
    void SetRotation(float x, float y, float z) { SetRotation(glm::vec3(x, y, z)); }
    // All three world angles become r.
    void SetRotation(float r) { SetRotation(r, r, r); }
    void SetRotationX(float x);
    void SetRotationY(float y);
    void SetRotationZ(float z);

    // Scale
    glm::vec3 GetScale() const;
    float GetScaleX() const { return GetScale().x; }
    float GetScaleY() const { return GetScale().y; }
    float GetScaleZ() const { return GetScale().z; }
    glm::vec3 GetLossyScale() const;
    float GetLossyScaleX() const { return GetLossyScale().x; }
    float GetLossyScaleY() const { return GetLossyScale().y; }
    float GetLossyScaleZ() const { return GetLossyScale().z; }
    void SetScale(const glm::vec3& s);
    void SetScale(float x, float y, float z) { SetScale(glm::vec3(x, y, z)); }
    void SetScale(float x, float y) { SetScale(x, y, GetScaleZ()); }
    void SetScale(float s) { SetScale(s, s, s); }
    void SetScaleX(float x);
    void SetScaleY(float y);
    void SetScaleZ(float z);

    // Linear approach: per axis, value += (target - value) * t with t clamped to 0..1. The (x, y, 2
    // factors) forms leave z alone.
    void LerpLocalPosition(const glm::vec3& target, float t) { LerpLocalPosition(target, glm::vec3(t)); }
    void LerpLocalPosition(float x, float y, float z, float t) { LerpLocalPosition({x, y, z}, glm::vec3(t)); }
    void LerpLocalPosition(const glm::vec3& target, const glm::vec3& t);
    void LerpLocalPosition(float x, float y, float z, const glm::vec3& t) { LerpLocalPosition({x, y, z}, t); }
    void LerpLocalPosition(float x, float y, const glm::vec2& t);
    void LerpLocalPositionX(float target, float t);
    void LerpLocalPositionY(float target, float t);
    void LerpLocalPositionZ(float target, float t);

    void LerpPosition(const glm::vec3& target, float t) { LerpPosition(target, glm::vec3(t)); }
    void LerpPosition(float x, float y, float z, float t) { LerpPosition({x, y, z}, glm::vec3(t)); }
    void LerpPosition(const glm::vec3& target, const glm::vec3& t);
    void LerpPosition(float x, float y, float z, const glm::vec3& t) { LerpPosition({x, y, z}, t); }
    void LerpPosition(float x, float y, const glm::vec2& t);
    void LerpPositionX(float target, float t);
    void LerpPositionY(float target, float t);
    void LerpPositionZ(float target, float t);

    void LerpScale(const glm::vec3& target, float t) { LerpScale(target, glm::vec3(t)); }
    void LerpScale(float x, float y, float z, float t) { LerpScale({x, y, z}, glm::vec3(t)); }
    void LerpScale(const glm::vec3& target, const glm::vec3& t);
    void LerpScale(float x, float y, float z, const glm::vec3& t) { LerpScale({x, y, z}, t); }
    void LerpScale(float x, float y, const glm::vec2& t);
    void LerpScaleX(float target, float t);
    void LerpScaleY(float target, float t);
    void LerpScaleZ(float target, float t);

    // Local angles move as plain numbers (350 toward 10 passes 180).
    void LerpLocalRotation(const glm::vec3& target, float t) { LerpLocalRotation(target, glm::vec3(t)); }
    void LerpLocalRotation(float x, float y, float z, float t) { LerpLocalRotation({x, y, z}, glm::vec3(t)); }
    void LerpLocalRotation(const glm::vec3& target, const glm::vec3& t);
    void LerpLocalRotation(float x, float y, float z, const glm::vec3& t) { LerpLocalRotation({x, y, z}, t); }
    void LerpLocalRotationX(float target, float t);
    void LerpLocalRotationY(float target, float t);
    void LerpLocalRotationZ(float target, float t);

    // World angles take the shortest arc, wrapping at 360 (350 toward 10 passes 0).
    void LerpRotation(const glm::vec3& target, float t) { LerpRotation(target, glm::vec3(t)); }
    void LerpRotation(float x, float y, float z, float t) { LerpRotation({x, y, z}, glm::vec3(t)); }
    void LerpRotation(const glm::vec3& target, const glm::vec3& t);
    void LerpRotation(float x, float y, float z, const glm::vec3& t) { LerpRotation({x, y, z}, t); }
    void LerpRotationX(float target, float t);
    void LerpRotationY(float target, float t);
    void LerpRotationZ(float target, float t);

    // Flip, on the sprite renderer (false without one)
    bool IsFlippedX() const;
    bool IsFlippedY() const;
    bool IsAnyAxesFlipped() const { return IsFlippedX() || IsFlippedY(); }
    bool IsAllAxesFlipped() const { return IsFlippedX() && IsFlippedY(); }
    void SetFlip(bool x, bool y);
    void SetFlipX(bool x);
    void SetFlipY(bool y);

    // Colour
    // First found of: UI text, camera background, UI image, sprite renderer, mesh renderer's own
    // material, raw image; opaque black with none.
    virtual glm::vec4 GetColor();
    virtual void SetColor(float r, float g, float b, float a) { SetColor(glm::vec4(r, g, b, a)); }
    // Every one present of: sprite renderer, UI image, mesh renderer, UI text, text mesh, camera,
    // raw image.
    virtual void SetColor(const glm::vec4& colour);
    virtual void SetColor(engine::render::Camera& camera, const glm::vec4& colour);
    virtual void SetColor(engine::render::SpriteRenderer& renderer, const glm::vec4& colour);
    virtual void SetColor(engine::ui::Image& image, const glm::vec4& colour);
    // "_BaseColor" of the renderer's own copy of its first material: r, g, b of the colour and alpha
    // 1, so a colour never fades a mesh (SetFade does).
    virtual void SetColor(engine::render::MeshRenderer& renderer, const glm::vec4& colour);
    virtual void SetColor(engine::ui::Text& text, const glm::vec4& colour);
    virtual void SetColor(engine::render::TextMesh& text, const glm::vec4& colour);
    virtual void SetColor(engine::ui::RawImage& image, const glm::vec4& colour);

    // Fade: the alpha of one component. Reading and writing search in different orders, so on an
    // object with a canvas group and an image GetFade reads the image and SetFade the group.
    // First found of: sprite renderer, UI image, mesh renderer, canvas group, UI text, text mesh,
    // raw image; 0 with none.
    virtual float GetFade();
    virtual float GetFade(engine::render::SpriteRenderer& renderer);
    virtual float GetFade(engine::ui::Image& image);
    virtual float GetFade(engine::render::TextMesh& text);
    virtual float GetFade(engine::ui::Text& text);
    virtual float GetFade(engine::render::MeshRenderer& renderer);
    virtual float GetFade(engine::ui::CanvasGroup& group);
    virtual float GetFade(engine::ui::RawImage& image);
    // First found of: canvas group, sprite renderer, UI image, mesh renderer, UI text, text mesh,
    // raw image; nothing with none. Keeps r, g, b.
    virtual void SetFade(float fade);
    virtual void SetFade(engine::render::SpriteRenderer& renderer, float fade);
    virtual void SetFade(engine::ui::Image& image, float fade);
    virtual void SetFade(engine::render::TextMesh& text, float fade);
    virtual void SetFade(engine::ui::Text& text, float fade);
    // Every material slot of the renderer (its own copies).
    virtual void SetFade(engine::render::MeshRenderer& renderer, float fade);
    virtual void SetFade(engine::ui::CanvasGroup& group, float fade);
    virtual void SetFade(engine::ui::RawImage& image, float fade);

    // Placeholders for the editor hierarchy; no effect here.
    virtual void ShowInHierarchy() {}
    virtual void HideInHierarchy() {}

    // Fill amount of the UI image: 0 without one; set clamped to 0..1.
    virtual float GetProgress();
    virtual void SetProgress(float value);

  protected:
    engine::ui::RectTransform* GetRectTransform() const;
    // v with one axis (0..2) replaced.
    static glm::vec3 WithAxis(glm::vec3 v, int axis, float value) {
        v[axis] = value;
        return v;
    }
};

}  // namespace Tavrin::Entities
