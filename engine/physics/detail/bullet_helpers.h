#pragma once

// Internal to engine/physics: small helpers the BulletWorld files share.

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine::physics::detail {

// Shapes are never thinner than this, whatever their scale.
inline constexpr float kMinExtent = 1e-4f;

// Whether the collider's own object (static geometry or a trigger) is in the Bullet world.
inline bool InWorld(const ColliderState& st) {
    return st.object && st.object->getBroadphaseHandle();
}

inline glm::vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

inline float MaxOf(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Where a collider's shape sits with its centre at `center`, ignoring scale (the shape carries it).
inline void ShapePoseAt(const Collider& c, const glm::vec3& center, glm::vec3& pos, glm::quat& rot) {
    pos = c.transform().TransformPoint(center);
    rot = c.transform().rotation();
}

inline void ShapePose(const Collider& c, glm::vec3& pos, glm::quat& rot) {
    ShapePoseAt(c, c.shape().center, pos, rot);
}

inline btTransform Pose(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace engine::physics::detail
