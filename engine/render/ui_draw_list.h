#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace engine::render {

class Material;
class Texture;

// Flat 2D geometry of one canvas in pixels of its target (origin bottom left), drawn in order on
// top of everything before it. Consecutive quads with the same texture and material share a batch.
class UiDrawList {
  public:
    struct Batch {
        Texture* texture = nullptr;    // nullptr: white
        Material* material = nullptr;  // nullptr: the default UI material
        std::uint32_t indexStart = 0;
        std::uint32_t indexCount = 0;
    };

    void Clear();
    // A quad from four corners (bottom-left, top-left, top-right, bottom-right) and their uvs.
    void AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color, Texture* texture,
                 Material* material = nullptr);
    // A fan of triangles around vertex 0 (radial fills).
    void AddFan(const glm::vec3* positions, const glm::vec2* uvs, int count, const glm::vec4& color,
                Texture* texture, Material* material = nullptr);

    Mesh& mesh() { return mesh_; }
    const std::vector<Batch>& batches() const { return batches_; }
    bool empty() const { return batches_.empty(); }

  private:
    void Extend(Texture* texture, Material* material, std::uint32_t indexCount);
    Mesh mesh_{"ui"};
    std::vector<Batch> batches_;
};

}  // namespace engine::render
