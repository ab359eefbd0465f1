#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object_id.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {
class SceneObject;
}

namespace engine::render {

// A mesh bent by its bones. The bones are scene objects (one per mesh bone, in the mesh's order);
// each frame their poses against the mesh's bind poses give one skin matrix per bone, which the
// vertex stage blends by each vertex's weights. A rigid mesh, or one drawn without bones, is
// drawn with the object's transform alone.
class SkinnedMeshRenderer : public Renderer {
  public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // Bone objects in mesh order; a null or destroyed bone holds its vertices at the bind pose.
    // Left empty, they are found by the mesh's bone names at the first draw (BindBonesByName
    // below the rig: the renderer's parent, or the renderer's object when it has none).
    std::vector<ObjectId> bones;
    ObjectId rootBone;
    int quality = 0;
    bool updateWhenOffscreen = false;
    // Recomputes the skin at every camera pass, not once per frame.
    bool forceMatrixRecalculationPerRender = false;
    bool skinnedMotionVectors = false;
    // Local bounds: centre in xyz of the first, extents in the second.
    glm::vec3 localBoundsCenter{0.f};
    glm::vec3 localBoundsExtents{0.f};

    // Fills bones with the objects below root (root included) named as the mesh's bones; a name
    // not found leaves a null bone. Answers how many were found.
    int BindBonesByName(SceneObject& root);

    // Computes the skin matrices from the bones' poses now. Submit does it once per frame.
    void UpdateSkin();
    // One matrix per mesh bone, as last computed; empty for a rigid mesh.
    std::span<const glm::mat4> skinMatrices() const { return {skin_.data(), skinCount_}; }

    void Submit(DrawQueue& queue, const Camera& camera) override;

  private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<glm::mat4> skin_;  // capacity kept: a warm renderer allocates nothing per frame
    std::size_t skinCount_ = 0;
    std::int64_t skinFrame_ = -1;
    bool searched_ = false;  // bones looked up by name for this mesh
};

}  // namespace engine::render
