#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/static_batch.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Tavrin::Serialization {

class ComponentsController;

// The merged static geometry of a stored block: built at its first lay and kept with the record,
// so every later lay of it draws the same mesh.
struct BlockStaticGeometry {
    std::shared_ptr<const engine::render::StaticBatch> batch;  // null when nothing is merged
    // The block's bare objects (their index among the block's controllers) whose renderers the
    // batch draws instead.
    std::vector<std::uint32_t> pieces;
    int layer = 0;  // of the merged pieces, which all share it

    // From a block as just assembled: controllers[0] is the root. A static piece merges when each
    // of its materials is shared with another static piece of the block on the layer of the first
    // static piece; a lone one is left to be drawn (and instanced) on its own. When the block
    // merges exactly as `previous` did (the same pieces, meshes, materials and places) the answer
    // is `previous`, found without allocating: a record prepared again for the next race keeps its
    // merge unless its meshes or materials were loaded anew.
    static std::shared_ptr<const BlockStaticGeometry> Build(
        const std::vector<ComponentsController*>& controllers, const std::string& name,
        std::shared_ptr<const BlockStaticGeometry> previous = nullptr);

  private:
    // What the merge was made from, to tell whether a later lay would make the same; holding the
    // meshes keeps a freed one's address from passing for it.
    struct Source {
        std::shared_ptr<const engine::render::Mesh> mesh;
        std::vector<std::shared_ptr<const engine::render::Material>> materials;
        glm::mat4 toOrigin{1.f};
    };
    std::vector<Source> sources_;

    bool MadeFrom(std::span<const engine::render::StaticPiece> pieces, std::span<const std::uint32_t> indices,
                  int layer) const;
};

// Whether a bare object below root only ever draws where it was laid: it and every object up to
// root carry nothing but mesh filters, mesh renderers and colliders (no rigid body, which could
// turn dynamic, no animation, no entity behaviour), and its renderer draws opaque shared materials
// without property blocks.
bool IsStaticPiece(const engine::SceneObject& piece, const engine::Transform& root);

}  // namespace Tavrin::Serialization
