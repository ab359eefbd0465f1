#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "serializer/block_writer.h"
#include "tools/block_tool/block_description.h"

namespace block_tool {

// Builds the live object tree of a described block in the current world, with the engine's real
// components and assets loaded by resource path (so the block writer can store the paths back).
class BlockBuilder {
  public:
    // Materials of the description live here, one file each.
    static constexpr std::string_view kMaterialFolder = "Materials/Blocks";
    // The name of the zone object; generation finds the zone by its marker component, not by this.
    static constexpr std::string_view kZoneName = "active.zone";
    // The active zone spans the racers' whole lateral range.
    static constexpr float kZoneWidth = 24.f;

    // A new top-level root named after the key's last part, its pieces as children in order and
    // the active zone (a marked trigger box over the height range and the length) as the last
    // child, the generation marker on the root when the block has one; every object on `layer`. The caller
    // destroys the tree.
    static engine::SceneObject& Build(const BlockSpec& block, int layer);
    // The same; the stand-ins of the block's pooled entities (empty objects on the layer Default,
    // where effects draw) are added to `entities` with their class's full name.
    static engine::SceneObject& Build(const BlockSpec& block, int layer,
                                      Tavrin::Serialization::BlockWriter::PooledEntities& entities);
    // The stored extent: zone width, zone height, length, 0.
    static glm::vec4 SizeOf(const BlockSpec& block);
    // Euler degrees applied z, then x, then y.
    static glm::quat Rotation(const glm::vec3& degrees);
};

}  // namespace block_tool
