#pragma once

#include <memory>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine::render {

// A mesh with a bone list, as authored models carry it. Our meshes hold no bone weights, so the
// mesh is drawn rigidly with its object's transform; the bones are kept for the code that poses
// the parts (ragdolls move the bone objects themselves).
class SkinnedMeshRenderer : public Renderer {
  public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // Bone objects in mesh order; a null id stands for a missing bone.
    std::vector<ObjectId> bones;
    ObjectId rootBone;
    int quality = 0;
    bool updateWhenOffscreen = false;
    bool forceMatrixRecalculationPerRender = false;
    bool skinnedMotionVectors = false;
    // Local bounds: centre in xyz of the first, extents in the second.
    glm::vec3 localBoundsCenter{0.f};
    glm::vec3 localBoundsExtents{0.f};

    void Submit(DrawQueue& queue, const Camera& camera) override;

  private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine::render
