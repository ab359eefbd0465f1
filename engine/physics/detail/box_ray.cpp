#include "engine/physics/detail/box_ray.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::physics::detail {

bool RayEntersBox(const btTransform& box, const btVector3& half, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal) {
    const btVector3 start = box.invXform(from);
    const btVector3 delta = box.getBasis().transpose() * (to - from);
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (delta[axis] == btScalar(0)) {
            // Parallel to this pair of faces: inside the slab or never in the box.
            if (std::abs(start[axis]) > half[axis]) return false;
            continue;
        }
        const btScalar inverse = btScalar(1) / delta[axis];
        btScalar near = (-half[axis] - start[axis]) * inverse;
        btScalar far = (half[axis] - start[axis]) * inverse;
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    // Starting inside or on a face is no hit; a segment ending short of the box is none either.
    if (enterAxis < 0 || enter <= btScalar(0) || enter > btScalar(1)) return false;
    btVector3 local(0, 0, 0);
    local[enterAxis] = delta[enterAxis] > 0 ? btScalar(-1) : btScalar(1);
    fraction = enter;
    normal = box.getBasis() * local;
    return true;
}

}  // namespace engine::physics::detail
