#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/renderer.h"

namespace engine {
class Transform;
}

namespace engine::render {

class Material;
class Mesh;

// One static mesh to merge: sub-mesh i drawn with materials[i], placed by toOrigin in the space
// of the merged mesh.
struct StaticPiece {
    const Mesh* mesh = nullptr;
    std::span<const std::shared_ptr<Material>> materials;
    glm::mat4 toOrigin{1.f};
};

// Static meshes merged into one, one sub-mesh per material (in order of first use). Built once and
// shared by every renderer that draws the same arrangement.
struct StaticBatch {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;  // of each sub-mesh
    int pieceCount = 0;

    // Vertices are carried into the origin's space (normals by the inverse transpose, left
    // unnormalised as the shader normalises after interpolation, which keeps lighting the same);
    // a mirroring placement has its windings turned. Empty slots and sub-meshes without a
    // material are left out.
    static std::shared_ptr<const StaticBatch> Merge(std::span<const StaticPiece> pieces, std::string name);
};

// Draws a StaticBatch placed by another object's transform (the origin the pieces were merged
// relative to). Setting and clearing it allocates nothing, so pooled owners can swap batches.
class StaticBatchRenderer : public Renderer {
  public:
    void Set(std::shared_ptr<const StaticBatch> batch, const Transform* origin);
    void Clear();
    const StaticBatch* batch() const { return batch_.get(); }

    void Submit(DrawQueue& queue, const Camera& camera) override;

  private:
    std::shared_ptr<const StaticBatch> batch_;
    const Transform* origin_ = nullptr;
};

}  // namespace engine::render
