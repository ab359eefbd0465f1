#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/pools/pool.h"
#include "serializer/components_controller.h"
#include "serializer/serialized_block_data.h"

namespace engine::render {
class StaticBatchRenderer;
}

namespace Tavrin::Serialization {

struct BlockStaticGeometry;

// The live form of a stored block: taken from the node pool, it rebuilds the block's tree under
// itself from bare objects and pooled entities, and takes it apart again when disposed. The
// static pieces sharing a material are drawn merged, one draw per material, by a renderer on the
// block's own object; their own renderers rest until the block is taken apart.
class PoolableBlock : public Entities::Node, public Entities::IPoolable {
  public:
    static constexpr const char* kClassName = "Tavrin.Serialization.PoolableBlock";

    // Room for a typical block's pieces up front, so the hundred pooled blocks never grow their
    // lists while the race runs.
    PoolableBlock();

    // A block assembled from prepared data at a world position and world Euler angles (degrees).
    static PoolableBlock& Create(const SerializedBlockData& data);
    static PoolableBlock& Create(const glm::vec3& position, const SerializedBlockData& data);
    static PoolableBlock& Create(const glm::vec3& position, const glm::vec3& rotation,
                                 const SerializedBlockData& data);

    // Builds the merged static geometry of a record never laid before, from a block assembled
    // without creating its entities and taken apart again at once, so its first lay in a race does
    // not allocate for it. The lay still checks the merge (entities may change their pieces).
    static void PrepareStaticGeometry(const SerializedBlockData& data);

    // The block's extent; z is its length along +z.
    const glm::vec4& size() const { return size_; }
    void SetSize(const glm::vec4& size) { size_ = size; }
    using Entities::Node::SetSize;
    // The root bare object's transform while assembled; null when free.
    engine::Transform* root() const { return root_; }
    const std::vector<ComponentsController*>& maskPoolControllers() const { return maskPoolControllers_; }
    const std::vector<Entities::Node*>& nodePoolElements() const { return nodePoolElements_; }
    // The renderer of the merged static pieces while assembled; null before the first lay.
    const engine::render::StaticBatchRenderer* staticRenderer() const { return staticRenderer_; }

    int GetPoolStartElementsCount() const override { return 100; }

    void CreateChildren();
    void CreateMaskChildren();
    void CreateNodeChildren();
    void DestroyChildren();
    void Reset();

    // Registers the node pool of blocks (a factory, no template file).
    static void RegisterPool();

  protected:
    void OnDispose() override;

  private:
    // Where and from what the block being handed out is built.
    struct Placement {
        const SerializedBlockData& data;
        glm::vec3 position;
        glm::vec3 rotation;
    };
    // The pool's set-up of a block being handed out, while it is still inactive.
    void Assemble(const Placement& placement);
    void Generate(const SerializedBlockData& data);
    // Hands the static pieces' drawing to the block's merged batch (built at the record's first lay).
    void MergeStaticPieces(const SerializedBlockData& data);
    // Gives the merged pieces their own drawing back.
    void SplitStaticPieces();
    // A bare object of the block destroyed by someone else since the lay.
    bool IsGone(const ComponentsController& controller) const {
        return engine::SceneObject::destructions() != destructionsAtLay_ && controller.IsGone();
    }

    glm::vec4 size_{0.f};
    engine::Transform* root_ = nullptr;
    std::vector<ComponentsController*> maskPoolControllers_;
    std::vector<Entities::Node*> nodePoolElements_;
    // Each entity's hand-out: one that went back by itself and was handed out again belongs to
    // someone else now, and one destroyed meanwhile is gone; either is left alone at disposal.
    std::vector<PoolHandle> nodeHandOuts_;
    // engine::SceneObject::destructions() when the block was laid: while it stands still, none of
    // the block's bare objects can be gone.
    std::uint64_t destructionsAtLay_ = 0;
    engine::render::StaticBatchRenderer* staticRenderer_ = nullptr;
    std::shared_ptr<const BlockStaticGeometry> staticGeometry_;
};

}  // namespace Tavrin::Serialization
