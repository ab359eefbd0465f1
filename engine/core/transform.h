#pragma once

#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

// Position, rotation and scale of one scene object relative to its parent. The game's axes:
// +x right, +y up, +z forward (down the track); Euler angles are degrees applied z, then x, then y.
class Transform {
  public:
    explicit Transform(SceneObject& owner);

    SceneObject& object() const { return *owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        MarkDirty();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        if (std::memcmp(&s, &localScale_, sizeof s) != 0) basisStale_ = true;
        localScale_ = s;
        MarkDirty();
    }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    // Both at once, one change: a body's pose each step costs a single walk of its subtree.
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale, ignoring any skew a rotated parent introduces.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    // Rotates so that forward points at the target, with up as close to worldUp as possible.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Grows on every change of this transform or an ancestor; renderers and bodies compare it.
    // A change stamps only the transform itself, so this walks up the ancestors.
    std::uint64_t version() const;

    // Called by the owner when the parent changes.
    void MarkDirty() { stamp_ = ++lastStamp_; }

  private:
    // Brings the cached world pose up to this transform's version and returns it.
    std::uint64_t Refresh() const;
    // Takes a new local rotation, normalised.
    void TakeLocalRotation(const glm::quat& q);
    // The local rotation times the local scale, worked out again only after either changed.
    const glm::mat3& Basis() const;

    // The newest stamp given out, to any transform.
    static inline std::uint64_t lastStamp_ = 0;

    SceneObject* owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    // The last change of this transform, from one counter shared by all: the newest stamp on the
    // way up is the version, so any change above shows below without visiting the subtree.
    std::uint64_t stamp_;
    mutable std::uint64_t worldVersion_ = 0;
    // The newest stamp of all when the world pose was last brought up to date: while no transform
    // anywhere has changed since, it is current without a walk up the ancestors.
    mutable std::uint64_t checkedAt_ = 0;
    mutable glm::mat4 world_{1.f};
    // Rotation times scale, the local matrix's first three columns, compared bit for bit: a pooled
    // piece laid again with its old rotation and scale under a new parent only multiplies it out.
    mutable glm::mat3 basis_{1.f};
    mutable bool basisStale_ = false;
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    // The rotation last given, before normalising: a pooled piece is given the same one at every
    // lay, and its normalised form is the local rotation already.
    glm::quat givenRotation_{1.f, 0.f, 0.f, 0.f};
};

// Euler conversions in the game's convention (degrees, z then x then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
