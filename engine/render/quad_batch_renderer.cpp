/*
 * Rebuilds one mesh from the list of billboards and queues it as a single draw. The corners are
 * laid out along the camera axes held by the queue, so those must be set before Submit runs. The
 * vertex and index lists are cleared and refilled, which keeps their capacity.
 */
#include "engine/render/quad_batch_renderer.h"

#include <cmath>

#include "engine/render/draw_queue.h"
#include "engine/render/sprite_renderer.h"

namespace engine::render {

QuadBatchRenderer::QuadBatchRenderer() {
    SetSharedMaterial(SpriteRenderer::DefaultMaterial());
}

void QuadBatchRenderer::Submit(DrawQueue& queue, const Camera&) {
    if (quads_.empty()) return;
    auto& v = mesh_.editVertices();
    auto& idx = mesh_.editIndices();
    v.clear();
    idx.clear();
    // Applied to the centre alone: the object's rotation and scale move the quads but do not turn
    // or resize them.
    const glm::mat4 model = worldSpace ? glm::mat4(1.f) : transform().localToWorld();
    const glm::vec3 normal = -queue.cameraForward;
    for (const Billboard& q : quads_) {
        float a = glm::radians(q.rotation), c = std::cos(a), s = std::sin(a);
        // At 90 degrees right becomes the camera's up and up becomes its left, a counter-clockwise
        // turn.
        glm::vec3 right = (queue.cameraRight * c + queue.cameraUp * s) * (q.size.x * 0.5f);
        glm::vec3 up = (queue.cameraUp * c - queue.cameraRight * s) * (q.size.y * 0.5f);
        glm::vec3 p = glm::vec3(model * glm::vec4(q.position, 1.f));
        auto base = static_cast<std::uint32_t>(v.size());
        v.push_back({p - right - up, normal, {0, 0}, q.color});
        v.push_back({p - right + up, normal, {0, 1}, q.color});
        v.push_back({p + right + up, normal, {1, 1}, q.color});
        v.push_back({p + right - up, normal, {1, 0}, q.color});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_.Commit();
    // The corners are already in world space, hence the identity matrix.
    SubmitMesh(queue, mesh_, glm::mat4(1.f));
}

}  // namespace engine::render
