#pragma once

#include <LinearMath/btTransform.h>

namespace engine::physics::detail {

// Where the segment from `from` to `to` first enters the box (centre and axes in `box`, half
// extents `half`), exactly: the fraction of the segment and the world normal of the face it
// enters by. A segment that starts inside or on the box, or never reaches it, finds nothing, as
// Bullet's own ray test does.
bool RayEntersBox(const btTransform& box, const btVector3& half, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal);

}  // namespace engine::physics::detail
