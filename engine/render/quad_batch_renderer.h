#pragma once

#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine::render {

// One camera-facing quad of a batch.
struct Billboard {
    glm::vec3 position{0.f};  // centre; world space, or local with worldSpace off
    glm::vec2 size{1.f};      // world units
    float rotation = 0.f;     // degrees about the view axis, counter-clockwise on screen
    glm::vec4 color{1.f};
};

// Draws a batch of camera-facing quads with its material in one draw: the hand-over point for
// particles. Fill quads() each frame (capacity is kept, so a steady count does not allocate).
class QuadBatchRenderer : public Renderer {
  public:
    // Starts with the shared sprite material.
    QuadBatchRenderer();
    bool worldSpace = true;
    std::vector<Billboard>& quads() { return quads_; }

    void Submit(DrawQueue& queue, const Camera& camera) override;

  private:
    std::vector<Billboard> quads_;
    Mesh mesh_{"quads"};
};

}  // namespace engine::render
