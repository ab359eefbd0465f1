/*
 * Records an object's path as timed points and draws it as a ribbon turned to the camera.
 * LateUpdate expires old points and appends the current position once it is far enough from the
 * last; Submit rebuilds the mesh from those points plus the object's present position. Both work
 * on a ring buffer where At(0) is the oldest point and At(count_ - 1) the newest.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/time.h"
#include "engine/render/draw_queue.h"
#include "engine/render/sprite_renderer.h"

namespace engine::render {

TrailRenderer::TrailRenderer() {
    Wants(kLateUpdate);
    SetSharedMaterial(SpriteRenderer::DefaultMaterial());
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Without this, points from before a disable would be joined to the new position by a long
    // streak.
    Clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::time();
    // Points lie in order of birth, so expiry can stop at the first one still alive.
    while (count_ > 0 && now - At(0).born > time) {
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    glm::vec3 p = transform().position();
    if (emitting && (count_ == 0 || glm::distance(At(count_ - 1).position, p) >= minVertexDistance)) {
        // A full ring gives up its oldest slot: with head_ at 255, head_ wraps to 0 and the new
        // point lands at (0 + 255) % 256 = 255.
        if (count_ == kMaxPoints) {
            head_ = (head_ + 1) % kMaxPoints;
            --count_;
        }
        points_[static_cast<size_t>((head_ + count_) % kMaxPoints)] = {p, now};
        ++count_;
    }
    if (autodestruct && count_ <= 1 && !emitting) SceneObject::Destroy(&object());
}

void TrailRenderer::Submit(DrawQueue& queue, const Camera&) {
    // The live head of the trail is the object itself.
    const int n = count_ + 1;
    if (count_ < 1) return;
    auto& v = mesh_.editVertices();
    auto& idx = mesh_.editIndices();
    v.clear();
    idx.clear();
    const double now = Time::time();
    const glm::vec3 head = transform().position();
    auto pointAt = [&](int i) { return i < count_ ? At(i).position : head; };
    for (int i = 0; i < n; ++i) {
        glm::vec3 p = pointAt(i);
        // The direction runs from the previous point to the next; clamping the indices makes it
        // one-sided at both ends.
        glm::vec3 tangent = pointAt(std::min(i + 1, n - 1)) - pointAt(std::max(i - 1, 0));
        if (glm::dot(tangent, tangent) < 1e-10f) tangent = queue.cameraUp;
        glm::vec3 toCamera = queue.cameraPosition - p;
        glm::vec3 side = glm::cross(tangent, toCamera);
        float len = glm::length(side);
        // The cross product vanishes where the trail runs straight along the view line, so the
        // camera's right stands in.
        side = len > 1e-6f ? side / len : queue.cameraRight;
        // 0 at the newest point, 1 at the oldest.
        float age = i < count_
                        ? static_cast<float>(glm::clamp((now - At(i).born) / std::max(time, 1e-4f), 0.0, 1.0))
                        : 0.f;
        // Half the width goes to each side: by default, age 0.5 gives 0.1 × 1 × 0.5 = 0.05.
        float width = glm::mix(startWidth, endWidth, age) * widthMultiplier * 0.5f;
        glm::vec4 colour = glm::mix(startColor, endColor, age);
        // The early return guarantees n is at least 2, so this never divides by zero.
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        v.push_back({p - side * width, -glm::normalize(toCamera), {u, 0}, colour});
        v.push_back({p + side * width, -glm::normalize(toCamera), {u, 1}, colour});
    }
    for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(n); ++i) {
        std::uint32_t a = i * 2;
        idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    mesh_.Commit();
    // The vertices are already in world space, hence the identity matrix.
    SubmitMesh(queue, mesh_, glm::mat4(1.f));
}

}  // namespace engine::render
