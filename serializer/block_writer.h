#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "serializer/serialized_block_data.h"

namespace Tavrin::Serialization {

// The authoring side of stored blocks: a live tree of bare objects written back as block data, every
// value through its component record's own Serialize, so the stored format is the one the run time
// reads by construction.
class BlockWriter {
  public:
    // One mask element per object of root's tree (root included as [-1], inactive objects too), in
    // depth-first pre-order; each object's components in configuration order, the transform first.
    // size is stored as given (z: the block's length). A component outside the configured
    // serialization types, or one its record cannot read back, fails naming the object's path.
    static std::shared_ptr<SerializedBlockData> FromTree(engine::SceneObject& root, const glm::vec4& size);
    // The same, with the objects named in `entities` stored as pooled entities of the class given
    // (full class name): their placement only, as the pool's element is laid with its template's
    // values (isValuesSaved false). Such an object stands in for the entity and has no children.
    using PooledEntities = std::map<const engine::SceneObject*, std::string>;
    static std::shared_ptr<SerializedBlockData> FromTree(engine::SceneObject& root, const glm::vec4& size,
                                                         const PooledEntities& entities);
    // The block's file text, as the data manager loads it.
    static std::string ToText(const SerializedBlockData& block);
};

}  // namespace Tavrin::Serialization
