#include "serializer/static_geometry.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "serializer/components_controller.h"

namespace Tavrin::Serialization {
namespace {

using engine::render::Material;
using engine::render::MeshFilter;
using engine::render::MeshRenderer;

bool OnlyStaticComponents(const engine::SceneObject& object) {
    for (const auto& component : object.components()) {
        const engine::Component* c = component.get();
        if (!dynamic_cast<const MeshFilter*>(c) && !dynamic_cast<const MeshRenderer*>(c) &&
            !dynamic_cast<const engine::physics::Collider*>(c))
            return false;
    }
    return true;
}

}  // namespace

bool IsStaticPiece(const engine::SceneObject& piece, const engine::Transform& root) {
    if (!piece.activeInHierarchy()) return false;
    const auto* renderer = piece.GetComponent<MeshRenderer>();
    const auto* filter = piece.GetComponent<MeshFilter>();
    if (!renderer || !renderer->enabled() || !filter || !filter->sharedMesh()) return false;
    if (renderer->HasPropertyBlock(-1)) return false;
    bool drawsSomething = false;
    for (int slot = 0; slot < renderer->materialCount(); ++slot) {
        const std::shared_ptr<Material>& material =
            renderer->sharedMaterials()[static_cast<std::size_t>(slot)];
        if (renderer->HasPropertyBlock(slot)) return false;
        if (!material) continue;
        if (material->transparent()) return false;  // drawn back to front one by one
        drawsSomething = true;
    }
    if (!drawsSomething) return false;
    for (const engine::SceneObject* at = &piece; at; at = at->parent()) {
        if (!OnlyStaticComponents(*at)) return false;
        if (at == &root.object()) return true;
    }
    return false;  // not below root
}

std::shared_ptr<const BlockStaticGeometry> BlockStaticGeometry::Build(
    const std::vector<ComponentsController*>& controllers, const std::string& name) {
    auto geometry = std::make_shared<BlockStaticGeometry>();
    if (controllers.empty()) return geometry;
    const engine::Transform& root = controllers[0]->transform();
    std::vector<std::uint32_t> candidates;
    std::vector<const Material*> used;  // once per piece and material
    for (std::uint32_t i = 1; i < controllers.size(); ++i) {
        const ComponentsController& c = *controllers[i];
        if (c.node() || !IsStaticPiece(c.gameObject(), root)) continue;
        if (candidates.empty()) geometry->layer = c.gameObject().layer();
        if (c.gameObject().layer() != geometry->layer) continue;
        candidates.push_back(i);
        const auto materials = c.gameObject().GetComponent<MeshRenderer>()->sharedMaterials();
        for (std::size_t m = 0; m < materials.size(); ++m)
            if (materials[m] &&
                std::find(materials.begin(), materials.begin() + static_cast<std::ptrdiff_t>(m),
                          materials[m]) == materials.begin() + static_cast<std::ptrdiff_t>(m))
                used.push_back(materials[m].get());
    }
    const glm::mat4 toRoot = glm::inverse(root.localToWorld());
    std::vector<engine::render::StaticPiece> pieces;
    for (std::uint32_t i : candidates) {
        const engine::SceneObject& object = controllers[i]->gameObject();
        const auto materials = object.GetComponent<MeshRenderer>()->sharedMaterials();
        const bool shared = std::all_of(materials.begin(), materials.end(), [&](const auto& material) {
            return !material || std::count(used.begin(), used.end(), material.get()) >= 2;
        });
        if (!shared) continue;
        geometry->pieces.push_back(i);
        pieces.push_back({object.GetComponent<MeshFilter>()->sharedMesh().get(), materials,
                          toRoot * object.transform().localToWorld()});
    }
    if (!pieces.empty()) geometry->batch = engine::render::StaticBatch::Merge(pieces, name + " (static)");
    return geometry;
}

}  // namespace Tavrin::Serialization
