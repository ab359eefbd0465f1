#include "engine/render/draw_queue.h"

#include <glm/glm.hpp>

namespace engine::render {

void DrawQueue::SetVisibleVolume(const glm::mat4& viewProjection, float farthest) {
    const glm::mat4& m = viewProjection;
    const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // The clip volume's six sides: -w <= x, y, z <= w.
    planeCount_ = 0;
    for (int axis = 0; axis < 3; ++axis) {
        planes_[planeCount_++] = row(3) + row(axis);
        planes_[planeCount_++] = row(3) - row(axis);
    }
    if (farthest >= 0.f)
        planes_[planeCount_++] =
            glm::vec4(-cameraForward, glm::dot(cameraForward, cameraPosition) + farthest);
}

bool DrawQueue::Culls(const glm::vec3& boundsMin, const glm::vec3& boundsMax, const glm::mat4& model,
                      const WorldBend& bend) const {
    if (planeCount_ == 0) return false;
    // The box in world space, as centre and half extents of the box around the placed one.
    glm::vec3 centre = glm::vec3(model * glm::vec4((boundsMin + boundsMax) * 0.5f, 1.f));
    const glm::vec3 half = (boundsMax - boundsMin) * 0.5f;
    const glm::mat3 turn(model);
    glm::vec3 extent = glm::abs(turn[0]) * half.x + glm::abs(turn[1]) * half.y + glm::abs(turn[2]) * half.z;
    if (bend.enabled) {
        // Every point moves along -value by d² between those of the box's nearest and farthest z:
        // the bent box lies within the box swept over that stretch.
        const float nearest = glm::max(centre.z - extent.z - bend.z, 0.f);
        const float farthest = glm::max(centre.z + extent.z - bend.z, 0.f);
        const glm::vec3 least = -bend.value * (nearest * nearest), most = -bend.value * (farthest * farthest);
        centre += (least + most) * 0.5f;
        extent += glm::abs(most - least) * 0.5f;
    }
    for (int i = 0; i < planeCount_; ++i) {
        const glm::vec4& p = planes_[i];
        const glm::vec3 n(p);
        if (glm::dot(n, centre) + p.w < -glm::dot(glm::abs(n), extent)) return true;
    }
    return false;
}

}  // namespace engine::render
