#pragma once

#include <array>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine::render {

// A ribbon behind a moving object, facing the camera, fading from start to end over `time` seconds.
// Keeps at most kMaxPoints points; older ones are dropped first.
class TrailRenderer : public Renderer {
  public:
    static constexpr int kMaxPoints = 256;

    // Starts with the shared sprite material.
    TrailRenderer();

    // Seconds a point lives. Default 1.
    float time = 1.f;
    float startWidth = 0.2f;
    float endWidth = 0.f;
    float widthMultiplier = 1.f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};
    // A new point is laid once the object moved this far. Default 0.1.
    float minVertexDistance = 0.1f;
    // Off: no new points; the old ones still fade.
    bool emitting = true;
    // Destroys the object once the trail has faded and the object is still.
    bool autodestruct = false;

    // Drops every point.
    void Clear() { count_ = 0; }
    int positionCount() const { return count_; }

    void LateUpdate() override;
    void OnEnable() override;
    void Submit(DrawQueue& queue, const Camera& camera) override;

  private:
    struct Point {
        glm::vec3 position;
        double born;
    };
    const Point& At(int i) const { return points_[static_cast<size_t>((head_ + i) % kMaxPoints)]; }
    std::array<Point, kMaxPoints> points_{};
    int head_ = 0, count_ = 0;
    Mesh mesh_{"trail"};
};

}  // namespace engine::render
