#pragma once

#include <LinearMath/btTransform.h>

namespace engine::physics::detail {

// Whether two oriented boxes (centres and axes in `a` and `b`, half extents `halfA` and `halfB`)
// overlap or touch: no axis among their faces and edge pairs separates them.
bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB);

}  // namespace engine::physics::detail
