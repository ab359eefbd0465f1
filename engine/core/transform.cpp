/*
 * Turns an object's local position, rotation and scale into a world matrix and rotation, worked
 * out only when read. Validity rests on stamps from one growing counter: a transform's version is
 * the newest stamp among itself and its ancestors, and the cached pose is rebuilt when that
 * differs from the version it was built for. The world setters convert into the parent's space and
 * store local values. A write must end in MarkDirty, or later reads may keep the old pose.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"

namespace engine {

// The product applies right to left: z turns first, then x, then y. QuatToEuler relies on this
// order.
glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row].
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin gives NaN.
    sx = std::fmax(-1.f, std::fmin(1.f, sx));
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch, y and z turn about nearly the same axis. With x = 90, y
    // = 50 and z = 20 the other branch gives (90, 30, 0).
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        e[i] = std::fmod(e[i], 360.f);
        // fmod keeps the sign, so -90 becomes 270. A tiny negative lands next to 360 and the next
        // line makes it 0.
        if (e[i] < 0.f) e[i] += 360.f;
        if (e[i] >= 359.9999f) e[i] = 0.f;
    }
    return e;
}

namespace {
// Translation times rotation times scale (the basis), written out: the products with the
// identity's zeros and ones that the three full matrix products would add change no value.
glm::mat4 LocalMatrix(const glm::vec3& position, const glm::mat3& basis) {
    return glm::mat4(glm::vec4(basis[0], 0.f), glm::vec4(basis[1], 0.f), glm::vec4(basis[2], 0.f),
                     glm::vec4(position, 1.f));
}

// parent * local for an affine parent and the local matrix of that position and basis, summed in
// the order of the full product, which only adds zeros to these.
glm::mat4 ComposeAffine(const glm::mat4& parent, const glm::vec3& position, const glm::mat3& basis) {
    glm::mat4 world;
    for (int j = 0; j < 3; ++j)
        world[j] = parent[0] * basis[j][0] + parent[1] * basis[j][1] + parent[2] * basis[j][2];
    // Only this column takes the parent's translation: the basis columns are directions, the
    // position is a point.
    world[3] = parent[0] * position[0] + parent[1] * position[1] + parent[2] * position[2] + parent[3];
    return world;
}
}  // namespace

Transform::Transform(SceneObject& owner) : owner_(&owner), stamp_(++lastStamp_) {}

// Gives the number Refresh would, but builds and stores nothing, so the walk up repeats until a
// Refresh.
std::uint64_t Transform::version() const {
    if (checkedAt_ == lastStamp_) return worldVersion_;
    std::uint64_t newest = stamp_;
    for (const SceneObject* up = owner_->parent(); up; up = up->parent())
        newest = std::max(newest, up->transform().stamp_);
    return newest;
}

std::uint64_t Transform::Refresh() const {
    if (checkedAt_ == lastStamp_) return worldVersion_;
    const SceneObject* parent = owner_->parent();
    const Transform* above = parent ? &parent->transform() : nullptr;
    // The parent refreshes first, because its world_ and worldRotation_ are read below. Stamps of
    // 5 here and 9 above give version 9.
    const std::uint64_t version = above ? std::max(stamp_, above->Refresh()) : stamp_;
    // A stamp of 9 here gives version 9 under a parent at 5 or at 3 alike, which is why
    // re-parenting has to mark the transform dirty.
    if (version != worldVersion_) {
        world_ = above ? ComposeAffine(above->world_, localPosition_, Basis())
                       : LocalMatrix(localPosition_, Basis());
        worldRotation_ = above ? above->worldRotation_ * localRotation_ : localRotation_;
        worldVersion_ = version;
    }
    // Set even when nothing was rebuilt, so a change elsewhere costs one walk up rather than one
    // per read.
    checkedAt_ = lastStamp_;
    return version;
}

const glm::mat3& Transform::Basis() const {
    if (basisStale_) {
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        basis_ = glm::mat3(r[0] * localScale_.x, r[1] * localScale_.y, r[2] * localScale_.z);
        basisStale_ = false;
    }
    return basis_;
}

// Leaves MarkDirty to the caller, so SetPositionAndRotation can mark once for both values.
void Transform::TakeLocalRotation(const glm::quat& q) {
    // Compared with the input as given, so repeating a quaternion that is not unit length also
    // skips the work.
    if (std::memcmp(&q, &givenRotation_, sizeof q) == 0) return;
    givenRotation_ = q;
    const glm::quat n = glm::normalize(q);
    // Giving (2, 0, 0, 0) after (1, 0, 0, 0) normalizes to the same value and keeps the basis.
    if (std::memcmp(&n, &localRotation_, sizeof n) != 0) basisStale_ = true;
    localRotation_ = n;
}

void Transform::SetLocalRotation(const glm::quat& q) {
    TakeLocalRotation(q);
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::localToWorld() const {
    Refresh();
    return world_;
}

glm::vec3 Transform::position() const {
    // A root's world pose is its local one: no matrix to build for the most read pose there is.
    if (!owner_->parent()) return localPosition_;
    return glm::vec3(localToWorld()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    SceneObject* parent = owner_->parent();
    SetLocalPosition(parent ? parent->transform().InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    if (!owner_->parent()) return localRotation_;
    Refresh();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    SceneObject* parent = owner_->parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SceneObject* parent = owner_->parent();
    localPosition_ = parent ? parent->transform().InverseTransformPoint(p) : p;
    TakeLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * q : q);
    MarkDirty();
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

// Multiplies local scales up the chain and ignores rotations: under a parent scaled (2, 1, 1), an
// unscaled child turned 90 degrees about z still reports (2, 1, 1).
glm::vec3 Transform::lossyScale() const {
    SceneObject* parent = owner_->parent();
    return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    // A root that is only moved (a pool's container, say): its inverse is the opposite move.
    if (!owner_->parent() && localRotation_ == glm::quat(1.f, 0.f, 0.f, 0.f) && localScale_ == glm::vec3(1.f))
        return p - localPosition_;
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target within about 1e-6 gives no usable direction, so the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector nearly parallel to dir would make the cross product below almost zero.
    if (std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 realUp = glm::cross(dir, right);
    // The columns are the object's x, y and z axes, so its +z ends up facing the target.
    glm::mat3 m(right, realUp, dir);
    SetRotation(glm::quat_cast(m));
}

}  // namespace engine
