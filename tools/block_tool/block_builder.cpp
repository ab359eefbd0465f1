#include "tools/block_tool/block_builder.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "framework/templates/component_types.h"
#include "serializer/markers/custom_block_active_zone.h"
#include "serializer/markers/custom_block_generation.h"
#include "serializer/resources_manager.h"
#include "serializer/serializers_manager.h"
#include "serializer/transform_helper.h"
#include "tools/block_tool/shape_meshes.h"

namespace block_tool {
namespace {

using Tavrin::Serialization::ResourcesManager;

// Position, rotation and scale are local, so a child piece is placed relative to its parent. A
// null parent makes a top-level object, which is how the block root is created.
engine::SceneObject& Place(engine::SceneObject* parent, const std::string& name, const glm::vec3& at,
                           const glm::vec3& size, const glm::vec3& turn, int layer) {
    engine::SceneObject& object = *engine::SceneObject::Create(name, parent);
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalRotation(BlockBuilder::Rotation(turn));
    object.transform().SetLocalScale(size);
    object.SetLayer(layer);
    return object;
}

// A world object whose record values wait for the whole tree (their references point anywhere in it).
struct PendingObject {
    // Points into the caller's BlockSpec, so the description must stay in place until its values
    // are applied.
    const PieceSpec* piece;
    // The class name as the piece lists it, used again to create the matching serializer record.
    std::string key;
    engine::SceneObject* object;
    engine::Component* component;
};

// A negative index means that no layer has this name. Stopping here keeps such an index from
// reaching SetLayer.
int InteractableLayer() {
    const int layer = engine::Layers::NameToLayer("Interactable");
    if (layer < 0) throw std::runtime_error("the game names no layer Interactable");
    return layer;
}

using PooledEntities = Tavrin::Serialization::BlockWriter::PooledEntities;

void BuildEntity(engine::SceneObject& parent, const PieceSpec& piece, PooledEntities& entities) {
    const auto* type = Tavrin::Templates::ComponentTypes::Find(piece.entity);
    if (!type || !type->poolable)
        throw std::runtime_error("piece " + piece.name + ": no pooled entity class is named " + piece.entity);
    engine::SceneObject& standIn = Place(&parent, piece.name, piece.at, piece.size, piece.turn, 0);
    standIn.SetActive(piece.active);
    entities[&standIn] = type->fullName;
}

void BuildPiece(engine::SceneObject& parent, const PieceSpec& piece, int layer,
                std::vector<PendingObject>& objects, PooledEntities& entities) {
    // An entity piece ends here: its shape, colliders, body, world objects and children are not
    // looked at.
    if (!piece.entity.empty()) return BuildEntity(parent, piece, entities);
    // A piece with world objects goes on the Interactable layer instead of the block's. Its
    // children still receive the block's layer, since the recursion below passes on the original
    // one.
    engine::SceneObject& object = Place(&parent, piece.name, piece.at, piece.size, piece.turn,
                                        piece.objects.empty() ? layer : InteractableLayer());
    if (!piece.shape.empty()) {
        // One model file holds all the shapes, so the piece's shape name selects a mesh inside it
        // as a sub-asset.
        object.AddComponent<engine::render::MeshFilter>().SetSharedMesh(
            ResourcesManager::Load<engine::render::Mesh>(std::string(ShapeMeshes::kModelPath) +
                                                         ResourcesManager::kSubAssetSeparator + piece.shape));
        object.AddComponent<engine::render::MeshRenderer>().SetSharedMaterial(
            ResourcesManager::Load<engine::render::Material>(std::string(BlockBuilder::kMaterialFolder) +
                                                             "/" + piece.material));
    }
    // A sphere takes precedence over a box and needs neither solid nor trigger to be set. A piece
    // that is both solid and trigger gets a single trigger collider.
    if (piece.sphere)
        object.AddComponent<engine::physics::SphereCollider>().SetTrigger(piece.trigger);
    else if (piece.solid || piece.trigger)
        object.AddComponent<engine::physics::BoxCollider>().SetTrigger(piece.trigger);
    // The value is the mass, and zero or less means no rigid body.
    if (piece.body > 0.f) object.AddComponent<engine::physics::RigidBody>().SetMass(piece.body);
    for (const std::string& name : piece.objects) {
        const auto* type = Tavrin::Templates::ComponentTypes::Find(name);
        // The class must be known, have a function that adds it and have a serializer, because
        // ApplyValues later needs a record for it.
        if (!type || !type->add || !Tavrin::Serialization::SerializersManager::Has(type->shortName))
            throw std::runtime_error("piece " + piece.name + ": no world object class is named " + name);
        // The component is added now, but its values wait: they may refer to children that the
        // loop below has yet to create.
        objects.push_back({&piece, name, &object, &type->add(object)});
    }
    for (const PieceSpec& child : piece.children) BuildPiece(object, child, layer, objects, entities);
    // The active state is set after the components and children are in place. Values are applied
    // later still, so a record may be read into an object that is already inactive.
    object.SetActive(piece.active);
}

// Follows a path such as "a/b" one name at a time through direct children only. The first child
// with a matching name wins, so later siblings of the same name can't be reached. An empty path
// gives the starting object, and a missing step gives null.
engine::SceneObject* FindByNames(engine::SceneObject& from, std::string_view names) {
    engine::SceneObject* at = &from;
    while (at && !names.empty()) {
        // Without a further slash, find returns npos, which is cut to the length so that the last
        // name takes all that is left.
        const std::size_t slash = std::min(names.find('/'), names.size());
        const std::string_view name = names.substr(0, slash);
        engine::SceneObject* next = nullptr;
        for (int i = 0; i < at->childCount() && !next; ++i)
            if (at->GetChild(i)->name() == name) next = at->GetChild(i);
        at = next;
        // Drops the name and its slash: "a/b" leaves "b", and "b" leaves nothing, where the limit
        // keeps the cut within the string.
        names.remove_prefix(std::min(slash + 1, names.size()));
    }
    return at;
}

// Strings "./a/b" become the in-block path of that object below the piece.
void ResolveReferences(nlohmann::json& value, engine::SceneObject& root, engine::SceneObject& piece) {
    // Descends into nested values, so a reference is found at whatever depth it sits. Object keys
    // are left as they are.
    if (value.is_object() || value.is_array()) {
        for (auto& member : value) ResolveReferences(member, root, piece);
        return;
    }
    if (!value.is_string()) return;
    const std::string text = value.get<std::string>();
    if (text.rfind("./", 0) != 0) return;
    engine::SceneObject* target = FindByNames(piece, std::string_view(text).substr(2));
    if (!target)
        throw std::runtime_error("piece " + piece.name() + ": nothing below it is named " + text.substr(2));
    // The name is looked up from the piece, but the stored path is measured from the block root.
    // The string is replaced in place by an object with one member, "path"; "./" alone refers to
    // the piece itself.
    value = {{"path",
              Tavrin::Serialization::TransformHelper::GetChildPath(root.transform(), target->transform())}};
}

// The stored values go through the object's own record, exactly as a laid block applies them.
void ApplyValues(engine::SceneObject& root, const PendingObject& pending) {
    const PieceSpec& piece = *pending.piece;
    auto record = Tavrin::Serialization::SerializersManager::Create(pending.key);
    // Parsing an empty string would throw, so a piece without values gets an empty object and
    // still passes through its record.
    nlohmann::json values =
        piece.values.empty() ? nlohmann::json::object() : nlohmann::json::parse(piece.values);
    ResolveReferences(values, root, *pending.object);
    try {
        record->ReadJson(values.dump(), piece.name);
        // This is the same root the reference paths were measured from, and it is set before
        // Deserialize runs.
        record->root = &root.transform();
        record->Deserialize({pending.object, pending.component});
    } catch (const std::exception& error) {
        throw std::runtime_error("piece " + piece.name + ": " + error.what());
    }
}

}  // namespace

// In a quaternion product the rightmost factor acts first, so swapping factors changes every turn
// about more than one axis. A turn of {0, 90, 0} swings +z to +x.
glm::quat BlockBuilder::Rotation(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// zone.x is the lower edge and zone.y the upper. A zone of -2 to 6 and a length of 30 give {24, 8,
// 30, 0}, the same extent Build gives the zone's trigger box.
glm::vec4 BlockBuilder::SizeOf(const BlockSpec& block) {
    return {kZoneWidth, block.zone.y - block.zone.x, block.length, 0.f};
}

engine::SceneObject& BlockBuilder::Build(const BlockSpec& block, int layer) {
    PooledEntities entities;
    return Build(block, layer, entities);
}

engine::SceneObject& BlockBuilder::Build(const BlockSpec& block, int layer, PooledEntities& entities) {
    // A key without a slash is used whole, because npos + 1 wraps to 0.
    const std::string rootName = block.key.substr(block.key.rfind('/') + 1);
    engine::SceneObject& root =
        Place(nullptr, rootName, glm::vec3(0.f), glm::vec3(1.f), glm::vec3(0.f), layer);
    std::vector<PendingObject> objects;
    for (const PieceSpec& piece : block.pieces) BuildPiece(root, piece, layer, objects, entities);
    // Runs only after every piece is built, since a reference to an object that doesn't exist yet
    // would throw.
    for (const PendingObject& pending : objects) ApplyValues(root, pending);

    const float height = block.zone.y - block.zone.x;
    // The box is centred on its object, so the object sits halfway up and halfway along. A zone of
    // -2 to 6 with length 30 puts it at y = 2 and z = 15, and the box then runs from z = 0 to 30.
    engine::SceneObject& zone =
        Place(&root, std::string(kZoneName), {0.f, (block.zone.x + block.zone.y) * 0.5f, block.length * 0.5f},
              glm::vec3(1.f), glm::vec3(0.f), layer);
    auto& trigger = zone.AddComponent<engine::physics::BoxCollider>();
    trigger.SetSize({kZoneWidth, height, block.length});
    trigger.SetTrigger(true);
    // Only measured, never touched: switched off, it stays out of the physics world, where every
    // racer and object inside the block would otherwise pair with it on every step.
    trigger.SetEnabled(false);
    zone.AddComponent<Tavrin::Serialization::CustomBlockActiveZone>();
    if (block.generation)
        root.AddComponent<Tavrin::Serialization::CustomBlockGeneration>().position = *block.generation;
    return root;
}

}  // namespace block_tool
