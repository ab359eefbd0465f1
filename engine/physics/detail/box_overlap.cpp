/*
 * Separating-axis test for two oriented boxes, worked in a's frame. It tries a's three face axes,
 * b's three, then the nine edge cross products, and returns false at the first axis where the
 * centres lie further apart than both boxes reach. The comparisons are strict, so touching boxes
 * count as overlapping.
 */
#include "engine/physics/detail/box_overlap.h"

#include <cmath>

namespace engine::physics::detail {

bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                  const btVector3& halfB) {
    const btMatrix3x3& basisA = a.getBasis();
    const btMatrix3x3& basisB = b.getBasis();
    // b's axes and centre in a's frame; the small lift keeps near-parallel edges from making a
    // zero cross product look like a separating axis.
    constexpr btScalar kParallel = btScalar(1e-6);
    btScalar r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = basisA.getColumn(i).dot(basisB.getColumn(j));
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    const btVector3 offset = b.getOrigin() - a.getOrigin();
    const btScalar t[3] = {offset.dot(basisA.getColumn(0)), offset.dot(basisA.getColumn(1)),
                           offset.dot(basisA.getColumn(2))};
    for (int i = 0; i < 3; ++i) {
        // How far b reaches along a's axis i. With half extents of 0.5 and b turned 45 degrees
        // about z, this is about 0.707 along x, so that axis separates the boxes beyond 1.207.
        const btScalar rb = halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
        if (std::abs(t[i]) > halfA[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = halfA[0] * absR[0][j] + halfA[1] * absR[1][j] + halfA[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + halfB[j]) return false;
    }
    // The nine axes a_i × b_j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cross product has no part along a_i or b_j, so two half extents per box suffice.
            // It is not normalised, since its length scales both sides alike.
            const btScalar ra = halfA[i1] * absR[i2][j] + halfA[i2] * absR[i1][j];
            const btScalar rb = halfB[j1] * absR[i][j2] + halfB[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace engine::physics::detail
