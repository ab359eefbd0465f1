#pragma once

#include <cstdint>
#include <memory>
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
    // static piece; a lone one is left to be drawn (and instanced) on its own.
    static std::shared_ptr<const BlockStaticGeometry> Build(
        const std::vector<ComponentsController*>& controllers, const std::string& name);
};

// Whether a bare object below root only ever draws where it was laid: it and every object up to
// root carry nothing but mesh filters, mesh renderers and colliders (no rigid body, which could
// turn dynamic, no animation, no entity behaviour), and its renderer draws opaque shared materials
// without property blocks.
bool IsStaticPiece(const engine::SceneObject& piece, const engine::Transform& root);

}  // namespace Tavrin::Serialization
