/*
 * Reads and writes an object's placement and look by finding the component that holds the value at
 * the moment of the call. Apart from the local rotation setters, single-axis setters and Lerp
 * methods read the whole vector, change it and write it back, which leaves the choice between rect
 * transform and transform to the whole-vector methods. Colour and fade calls on the object pick
 * components and pass them to virtual overloads for that component type. A Lerp call takes one
 * step and stores no target, so the caller repeats it to arrive.
 */
#include "framework/entities/base.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/shortcuts.h"

namespace Tavrin::Entities {

namespace {

using engine::render::Camera;
using engine::render::MeshRenderer;
using engine::render::SpriteRenderer;
using engine::render::TextMesh;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::RawImage;
using engine::ui::Text;

float Clamp01(float t) {
    return std::clamp(t, 0.f, 1.f);
}

// Moves each axis by its own clamped share of the remaining distance. From 0 toward 10 on three
// axes with t of (0.5, 2, -1) the result is (5, 10, 0): a factor above 1 cannot overshoot and a
// negative one cannot move away.
glm::vec3 Approach(const glm::vec3& current, const glm::vec3& target, const glm::vec3& t) {
    return current + (target - current) * glm::vec3(Clamp01(t.x), Clamp01(t.y), Clamp01(t.z));
}

template <class T>
bool SameBits(const T& a, const T& b) {
    // Comparing bytes is stricter than == for floats: 0 and -0 count as different, which costs a
    // recalculation but cannot return a wrong answer. It suits types without padding, whose bytes
    // are not part of the value.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The Euler angles of `from` with one axis set, turned back into a rotation. Pickups set their
// spin axis at every lay from the same stored turn: the last answer is kept, bit for bit, as the
// trigonometry both ways was most of starting one.
glm::quat WithEulerAxis(const glm::quat& from, int axis, float degrees) {
    struct Last {
        glm::quat from{};
        // No real axis is -1, so the first call cannot match the empty entry and has to calculate.
        int axis = -1;
        float degrees = 0.f;
        glm::quat to{};
    };
    // One entry serves the whole program, so two objects with different turns that alternate calls
    // miss each time. It is unguarded shared state: calls from several threads at once would race.
    static Last last;
    if (last.axis != axis || !SameBits(last.degrees, degrees) || !SameBits(last.from, from)) {
        // The two axes left alone come from this conversion, not from angles the caller once set.
        // The same rotation can be written as more than one set of Euler angles, so they may read
        // differently from what was stored.
        glm::vec3 angles = engine::QuatToEuler(from);
        angles[axis] = degrees;
        last = {from, axis, degrees, engine::EulerToQuat(angles)};
    }
    return last.to;
}

// Signed difference from a to b in (-180, 180].
float DeltaAngle(float a, float b) {
    // The remainder keeps the sign of b - a and lies between -360 and 360, so one correction of
    // 360 is enough. From 350 to 10 it is -340, which becomes 20; from 10 to 350 it is 340, which
    // becomes -20. An exact half turn comes out as 180 in both directions.
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

// The sum is not wrapped back into one turn: 350 toward 10 gives 360 at t 0.5 and 370 at t 1.
// These stand for the same turns as 0 and 10, so the result suits a rotation setter but not a
// direct comparison with the target.
glm::vec3 ApproachAngles(const glm::vec3& current, const glm::vec3& target, const glm::vec3& t) {
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) result[i] = current[i] + DeltaAngle(current[i], target[i]) * Clamp01(t[i]);
    return result;
}

glm::vec4 WithAlpha(glm::vec4 c, float a) {
    c.a = a;
    return c;
}

}  // namespace

engine::ui::RectTransform* Base::GetRectTransform() const {
    return GetComponent<engine::ui::RectTransform>();
}

// ---- Position ----------------------------------------------------------------------------------

glm::vec3 Base::GetLocalPosition() const {
    if (auto* rect = GetRectTransform()) return rect->anchoredPosition3D();
    return transform().localPosition();
}

// The test for a rect transform must match the one in GetLocalPosition; otherwise the single-axis
// setters would read from one place and write to another.
void Base::SetLocalPosition(const glm::vec3& p) {
    if (auto* rect = GetRectTransform())
        rect->SetAnchoredPosition3D(p);
    else
        transform().SetLocalPosition(p);
}

// Reading first keeps the other two axes, and going through SetLocalPosition makes this work for
// UI objects as well.
void Base::SetLocalPositionX(float x) {
    SetLocalPosition(WithAxis(GetLocalPosition(), 0, x));
}
void Base::SetLocalPositionY(float y) {
    SetLocalPosition(WithAxis(GetLocalPosition(), 1, y));
}
void Base::SetLocalPositionZ(float z) {
    SetLocalPosition(WithAxis(GetLocalPosition(), 2, z));
}

glm::vec3 Base::GetPosition() const {
    // The same value as GetLocalPosition returns on a UI object, so there the result is relative
    // to the anchors and cannot be compared with the world position of a plain object.
    if (auto* rect = GetRectTransform()) return rect->anchoredPosition3D();
    return transform().position();
}

void Base::SetPosition(const glm::vec3& p) {
    if (auto* rect = GetRectTransform())
        rect->SetAnchoredPosition3D(p);
    else
        transform().SetPosition(p);
}

void Base::SetPositionX(float x) {
    SetPosition(WithAxis(GetPosition(), 0, x));
}
void Base::SetPositionY(float y) {
    SetPosition(WithAxis(GetPosition(), 1, y));
}
void Base::SetPositionZ(float z) {
    SetPosition(WithAxis(GetPosition(), 2, z));
}

// ---- Rotation ----------------------------------------------------------------------------------

glm::vec3 Base::GetLocalRotation() const {
    return transform().localEulerAngles();
}
glm::quat Base::GetLocalQuaternion() const {
    return transform().localRotation();
}
void Base::SetLocalRotation(const glm::vec3& euler) {
    transform().SetLocalEulerAngles(euler);
}
void Base::SetLocalRotation(const glm::quat& q) {
    transform().SetLocalRotation(q);
}
void Base::SetLocalRotation(float z) {
    SetLocalRotationZ(z);
}
// The three local single-axis setters work from the stored quaternion through WithEulerAxis, so
// setting the same angle again from the same turn reuses the last answer.
void Base::SetLocalRotationX(float x) {
    transform().SetLocalRotation(WithEulerAxis(transform().localRotation(), 0, x));
}
void Base::SetLocalRotationY(float y) {
    transform().SetLocalRotation(WithEulerAxis(transform().localRotation(), 1, y));
}
void Base::SetLocalRotationZ(float z) {
    transform().SetLocalRotation(WithEulerAxis(transform().localRotation(), 2, z));
}

glm::vec3 Base::GetRotation() const {
    return transform().eulerAngles();
}
glm::quat Base::GetQuaternion() const {
    return transform().rotation();
}
void Base::SetRotation(const glm::vec3& euler) {
    transform().SetEulerAngles(euler);
}
void Base::SetRotation(const glm::quat& q) {
    transform().SetRotation(q);
}
// The world setters replace one angle in the Euler triple instead, without the cache that the
// local ones use.
void Base::SetRotationX(float x) {
    SetRotation(WithAxis(GetRotation(), 0, x));
}
void Base::SetRotationY(float y) {
    SetRotation(WithAxis(GetRotation(), 1, y));
}
void Base::SetRotationZ(float z) {
    SetRotation(WithAxis(GetRotation(), 2, z));
}

// ---- Scale -------------------------------------------------------------------------------------

glm::vec3 Base::GetScale() const {
    return transform().localScale();
}
glm::vec3 Base::GetLossyScale() const {
    return transform().lossyScale();
}
void Base::SetScale(const glm::vec3& s) {
    transform().SetLocalScale(s);
}
void Base::SetScaleX(float x) {
    SetScale(WithAxis(GetScale(), 0, x));
}
void Base::SetScaleY(float y) {
    SetScale(WithAxis(GetScale(), 1, y));
}
void Base::SetScaleZ(float z) {
    SetScale(WithAxis(GetScale(), 2, z));
}

// ---- Linear approach ---------------------------------------------------------------------------

void Base::LerpLocalPosition(const glm::vec3& target, const glm::vec3& t) {
    SetLocalPosition(Approach(GetLocalPosition(), target, t));
}
void Base::LerpLocalPosition(float x, float y, const glm::vec2& t) {
    const glm::vec3 p = GetLocalPosition();
    // The current z is passed as the target and its factor is 0, so z has no distance to cover.
    // For x from 10 toward 20 with a factor of 0.25, x becomes 12.5.
    LerpLocalPosition({x, y, p.z}, glm::vec3(t, 0.f));
}
void Base::LerpLocalPositionX(float target, float t) {
    // The same pattern serves the other single-axis Lerp methods: the untouched axes aim at their
    // current values with a factor of 0.
    LerpLocalPosition(WithAxis(GetLocalPosition(), 0, target), {t, 0, 0});
}
void Base::LerpLocalPositionY(float target, float t) {
    LerpLocalPosition(WithAxis(GetLocalPosition(), 1, target), {0, t, 0});
}
void Base::LerpLocalPositionZ(float target, float t) {
    LerpLocalPosition(WithAxis(GetLocalPosition(), 2, target), {0, 0, t});
}

void Base::LerpPosition(const glm::vec3& target, const glm::vec3& t) {
    SetPosition(Approach(GetPosition(), target, t));
}
void Base::LerpPosition(float x, float y, const glm::vec2& t) {
    const glm::vec3 p = GetPosition();
    LerpPosition({x, y, p.z}, glm::vec3(t, 0.f));
}
void Base::LerpPositionX(float target, float t) {
    LerpPosition(WithAxis(GetPosition(), 0, target), {t, 0, 0});
}
void Base::LerpPositionY(float target, float t) {
    LerpPosition(WithAxis(GetPosition(), 1, target), {0, t, 0});
}
void Base::LerpPositionZ(float target, float t) {
    LerpPosition(WithAxis(GetPosition(), 2, target), {0, 0, t});
}

void Base::LerpScale(const glm::vec3& target, const glm::vec3& t) {
    SetScale(Approach(GetScale(), target, t));
}
void Base::LerpScale(float x, float y, const glm::vec2& t) {
    LerpScale({x, y, GetScaleZ()}, glm::vec3(t, 0.f));
}
void Base::LerpScaleX(float target, float t) {
    LerpScale(WithAxis(GetScale(), 0, target), {t, 0, 0});
}
void Base::LerpScaleY(float target, float t) {
    LerpScale(WithAxis(GetScale(), 1, target), {0, t, 0});
}
void Base::LerpScaleZ(float target, float t) {
    LerpScale(WithAxis(GetScale(), 2, target), {0, 0, t});
}

// Uses Approach, not ApproachAngles, so 350 toward 10 at t 0.5 gives 180. Callers wanting the
// short way round have to choose a target on the near side, such as 370.
void Base::LerpLocalRotation(const glm::vec3& target, const glm::vec3& t) {
    SetLocalRotation(Approach(GetLocalRotation(), target, t));
}
void Base::LerpLocalRotationX(float target, float t) {
    LerpLocalRotation(WithAxis(GetLocalRotation(), 0, target), {t, 0, 0});
}
void Base::LerpLocalRotationY(float target, float t) {
    LerpLocalRotation(WithAxis(GetLocalRotation(), 1, target), {0, t, 0});
}
void Base::LerpLocalRotationZ(float target, float t) {
    LerpLocalRotation(WithAxis(GetLocalRotation(), 2, target), {0, 0, t});
}

// Uses ApproachAngles, so the same step from 350 toward 10 at t 0.5 lands on 360, the short way
// round.
void Base::LerpRotation(const glm::vec3& target, const glm::vec3& t) {
    SetRotation(ApproachAngles(GetRotation(), target, t));
}
void Base::LerpRotationX(float target, float t) {
    LerpRotation(WithAxis(GetRotation(), 0, target), {t, 0, 0});
}
void Base::LerpRotationY(float target, float t) {
    LerpRotation(WithAxis(GetRotation(), 1, target), {0, t, 0});
}
void Base::LerpRotationZ(float target, float t) {
    LerpRotation(WithAxis(GetRotation(), 2, target), {0, 0, t});
}

// ---- Flip --------------------------------------------------------------------------------------

bool Base::IsFlippedX() const {
    auto* sprite = GetComponent<SpriteRenderer>();
    return sprite && sprite->flipX;
}
bool Base::IsFlippedY() const {
    auto* sprite = GetComponent<SpriteRenderer>();
    return sprite && sprite->flipY;
}
void Base::SetFlip(bool x, bool y) {
    SetFlipX(x);
    SetFlipY(y);
}
void Base::SetFlipX(bool x) {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->flipX = x;
}
void Base::SetFlipY(bool y) {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->flipY = y;
}

// ---- Colour ------------------------------------------------------------------------------------

glm::vec4 Base::GetColor() {
    // The order decides the answer when several components are present: an object with both an
    // image and a sprite renderer reports the image's colour.
    if (auto* text = GetComponent<Text>()) return text->color;
    if (auto* camera = GetComponent<Camera>()) return camera->backgroundColor;
    if (auto* image = GetComponent<Image>()) return image->color;
    if (auto* sprite = GetComponent<SpriteRenderer>()) return sprite->color;
    // A mesh renderer without a material does not end the search; the raw image is still tried.
    if (auto* mesh = GetComponent<MeshRenderer>())
        if (auto* material = mesh->material()) return material->GetColor(materialColorValue);
    if (auto* raw = GetComponent<RawImage>()) return raw->color;
    return {0.f, 0.f, 0.f, 1.f};
}

// There is no early exit, so an object carrying several of these gets the colour on each of them.
// The overloads are virtual, so a subclass can change how one component type is coloured and this
// method follows. Overriding one overload in a subclass hides the others by name there unless a
// using declaration brings them back.
void Base::SetColor(const glm::vec4& colour) {
    if (auto* sprite = GetComponent<SpriteRenderer>()) SetColor(*sprite, colour);
    if (auto* image = GetComponent<Image>()) SetColor(*image, colour);
    if (auto* mesh = GetComponent<MeshRenderer>()) SetColor(*mesh, colour);
    if (auto* text = GetComponent<Text>()) SetColor(*text, colour);
    if (auto* textMesh = GetComponent<TextMesh>()) SetColor(*textMesh, colour);
    if (auto* camera = GetComponent<Camera>()) SetColor(*camera, colour);
    if (auto* raw = GetComponent<RawImage>()) SetColor(*raw, colour);
}

void Base::SetColor(Camera& camera, const glm::vec4& colour) {
    camera.backgroundColor = colour;
}
void Base::SetColor(SpriteRenderer& renderer, const glm::vec4& colour) {
    renderer.color = colour;
}
void Base::SetColor(Image& image, const glm::vec4& colour) {
    image.color = colour;
}
void Base::SetColor(MeshRenderer& renderer, const glm::vec4& colour) {
    // The colour goes through Material_Color, not straight to the material as in SetFade; without
    // a material nothing is written.
    if (auto* material = renderer.material()) Material_Color::SetColor(*material, colour);
}
void Base::SetColor(Text& text, const glm::vec4& colour) {
    text.color = colour;
}
void Base::SetColor(TextMesh& text, const glm::vec4& colour) {
    text.color = colour;
}
void Base::SetColor(RawImage& image, const glm::vec4& colour) {
    image.color = colour;
}

// ---- Fade --------------------------------------------------------------------------------------

float Base::GetFade() {
    // The first component found settles the answer, even a mesh renderer without a material, which
    // reports 0 and ends the search.
    if (auto* sprite = GetComponent<SpriteRenderer>()) return GetFade(*sprite);
    if (auto* image = GetComponent<Image>()) return GetFade(*image);
    if (auto* mesh = GetComponent<MeshRenderer>()) return GetFade(*mesh);
    if (auto* group = GetComponent<CanvasGroup>()) return GetFade(*group);
    if (auto* text = GetComponent<Text>()) return GetFade(*text);
    if (auto* textMesh = GetComponent<TextMesh>()) return GetFade(*textMesh);
    if (auto* raw = GetComponent<RawImage>()) return GetFade(*raw);
    return 0.f;
}

float Base::GetFade(SpriteRenderer& renderer) {
    return renderer.color.a;
}
float Base::GetFade(Image& image) {
    return image.color.a;
}
float Base::GetFade(TextMesh& text) {
    return text.color.a;
}
float Base::GetFade(Text& text) {
    return text.color.a;
}
float Base::GetFade(MeshRenderer& renderer) {
    auto* material = renderer.material();
    return material ? material->GetColor(materialColorValue).a : 0.f;
}
float Base::GetFade(CanvasGroup& group) {
    return group.alpha;
}
float Base::GetFade(RawImage& image) {
    return image.color.a;
}

// Returning the void call ends the search after one write. With the canvas group first, fading an
// object that also has an image changes the group and leaves the image's own alpha as it was.
void Base::SetFade(float fade) {
    if (auto* group = GetComponent<CanvasGroup>()) return SetFade(*group, fade);
    if (auto* sprite = GetComponent<SpriteRenderer>()) return SetFade(*sprite, fade);
    if (auto* image = GetComponent<Image>()) return SetFade(*image, fade);
    if (auto* mesh = GetComponent<MeshRenderer>()) return SetFade(*mesh, fade);
    if (auto* text = GetComponent<Text>()) return SetFade(*text, fade);
    if (auto* textMesh = GetComponent<TextMesh>()) return SetFade(*textMesh, fade);
    if (auto* raw = GetComponent<RawImage>()) return SetFade(*raw, fade);
}

void Base::SetFade(SpriteRenderer& renderer, float fade) {
    // The fade is stored as given, with no clamp here, so keeping it within 0 to 1 is up to the
    // caller.
    renderer.color.a = fade;
}
void Base::SetFade(Image& image, float fade) {
    image.color.a = fade;
}
void Base::SetFade(TextMesh& text, float fade) {
    text.color.a = fade;
}
void Base::SetFade(Text& text, float fade) {
    text.color.a = fade;
}
void Base::SetFade(MeshRenderer& renderer, float fade) {
    // Each material's colour is read back before writing, so slots with different colours keep
    // them and share just the alpha. Empty slots are skipped.
    for (const auto& material : renderer.materials())
        if (material)
            material->SetColor(materialColorValue, WithAlpha(material->GetColor(materialColorValue), fade));
}
void Base::SetFade(CanvasGroup& group, float fade) {
    group.alpha = fade;
}
void Base::SetFade(RawImage& image, float fade) {
    image.color.a = fade;
}

// ---- Fill --------------------------------------------------------------------------------------

float Base::GetProgress() {
    auto* image = GetComponent<Image>();
    // A missing image and an empty fill both read as 0, so callers cannot tell them apart by this
    // value.
    return image ? image->fillAmount : 0.f;
}

void Base::SetProgress(float value) {
    // The clamp turns 1.3 into 1 and -0.2 into 0, so a caller's ratio may stray slightly out of
    // range.
    if (auto* image = GetComponent<Image>()) image->fillAmount = Clamp01(value);
}

}  // namespace Tavrin::Entities
