#include "tools/block_tool/block_builder.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "serializer/markers/custom_block_active_zone.h"
#include "serializer/markers/custom_block_generation.h"
#include "serializer/resources_manager.h"
#include "tools/block_tool/shape_meshes.h"

namespace block_tool {
namespace {

using Tavrin::Serialization::ResourcesManager;

engine::SceneObject& Place(engine::SceneObject* parent, const std::string& name, const glm::vec3& at,
                           const glm::vec3& size, const glm::vec3& turn, int layer) {
    engine::SceneObject& object = *engine::SceneObject::Create(name, parent);
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalRotation(BlockBuilder::Rotation(turn));
    object.transform().SetLocalScale(size);
    object.SetLayer(layer);
    return object;
}

void BuildPiece(engine::SceneObject& parent, const PieceSpec& piece, int layer) {
    engine::SceneObject& object = Place(&parent, piece.name, piece.at, piece.size, piece.turn, layer);
    object.AddComponent<engine::render::MeshFilter>().SetSharedMesh(
        ResourcesManager::Load<engine::render::Mesh>(std::string(ShapeMeshes::kModelPath) +
                                                     ResourcesManager::kSubAssetSeparator + piece.shape));
    object.AddComponent<engine::render::MeshRenderer>().SetSharedMaterial(
        ResourcesManager::Load<engine::render::Material>(std::string(BlockBuilder::kMaterialFolder) + "/" +
                                                         piece.material));
    if (piece.solid) object.AddComponent<engine::physics::BoxCollider>();
    for (const PieceSpec& child : piece.children) BuildPiece(object, child, layer);
}

}  // namespace

glm::quat BlockBuilder::Rotation(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec4 BlockBuilder::SizeOf(const BlockSpec& block) {
    return {kZoneWidth, block.zone.y - block.zone.x, block.length, 0.f};
}

engine::SceneObject& BlockBuilder::Build(const BlockSpec& block, int layer) {
    const std::string rootName = block.key.substr(block.key.rfind('/') + 1);
    engine::SceneObject& root =
        Place(nullptr, rootName, glm::vec3(0.f), glm::vec3(1.f), glm::vec3(0.f), layer);
    for (const PieceSpec& piece : block.pieces) BuildPiece(root, piece, layer);

    const float height = block.zone.y - block.zone.x;
    engine::SceneObject& zone =
        Place(&root, std::string(kZoneName), {0.f, (block.zone.x + block.zone.y) * 0.5f, block.length * 0.5f},
              glm::vec3(1.f), glm::vec3(0.f), layer);
    auto& trigger = zone.AddComponent<engine::physics::BoxCollider>();
    trigger.SetSize({kZoneWidth, height, block.length});
    trigger.SetTrigger(true);
    zone.AddComponent<Tavrin::Serialization::CustomBlockActiveZone>();
    if (block.generation)
        root.AddComponent<Tavrin::Serialization::CustomBlockGeneration>().position = *block.generation;
    return root;
}

}  // namespace block_tool
