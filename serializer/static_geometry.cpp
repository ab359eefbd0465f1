/*
 * Decides which bare objects of an assembled block can be drawn as one merged mesh, and makes that
 * merge. Build filters the controllers' objects through IsStaticPiece, drops those with a material
 * that no other candidate uses, and hands the rest, each with its place relative to the root, to
 * StaticBatch::Merge. MadeFrom compares that input with what an earlier result was made from, so
 * an unchanged block gets the earlier result back. Build works in static scratch vectors, so its
 * calls must come one at a time.
 */
#include "serializer/static_geometry.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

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

// The casts accept derived classes, so a collider of whatever shape passes. An object without
// components passes too, which lets plain grouping objects stand between a piece and the root.
bool OnlyStaticComponents(const engine::SceneObject& object) {
    for (const auto& component : object.components()) {
        const engine::Component* c = component.get();
        if (!dynamic_cast<const MeshFilter*>(c) && !dynamic_cast<const MeshRenderer*>(c) &&
            !dynamic_cast<const engine::physics::Collider*>(c))
            return false;
    }
    return true;
}

// The piece's place in the root's space from the local poses between them: unlike the world
// matrices, it comes out the same wherever and however the block is laid.
glm::mat4 PlaceInRoot(const engine::Transform& piece, const engine::Transform& root) {
    glm::mat4 place(1.f);
    // The climb stops before the root, so the root's own pose stays out of the result.
    for (const engine::SceneObject* at = &piece.object(); at && at != &root.object(); at = at->parent()) {
        const engine::Transform& t = at->transform();
        // Each parent's pose goes on the left, so the piece's own pose applies first. With no
        // rotation or scaling, a piece at (1,0,0) under a parent at (0,0,5) ends up at (1,0,5).
        place = glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                glm::scale(glm::mat4(1.f), t.localScale()) * place;
    }
    return place;
}

}  // namespace

bool IsStaticPiece(const engine::SceneObject& piece, const engine::Transform& root) {
    const auto* renderer = piece.GetComponent<MeshRenderer>();
    const auto* filter = piece.GetComponent<MeshFilter>();
    if (!renderer || !renderer->enabled() || !filter || !filter->sharedMesh()) return false;
    if (renderer->HasPropertyBlock(-1)) return false;
    bool drawsSomething = false;
    for (int slot = 0; slot < renderer->materialCount(); ++slot) {
        const std::shared_ptr<Material>& material =
            renderer->sharedMaterials()[static_cast<std::size_t>(slot)];
        if (renderer->HasPropertyBlock(slot)) return false;
        // An empty slot neither draws nor rules the piece out, but a renderer with nothing except
        // empty slots is refused after the loop.
        if (!material) continue;
        if (material->transparent()) return false;  // drawn back to front one by one
        drawsSomething = true;
    }
    if (!drawsSomething) return false;
    // Switched on up to the root, so it is drawn once the block is (a block is merged while it
    // is still being assembled, before it goes live).
    for (const engine::SceneObject* at = &piece; at; at = at->parent()) {
        // This test comes before the one for the root, so the root has to pass it as well: a root
        // that is switched off or carries another kind of component leaves the block without
        // static pieces.
        if (!at->activeSelf() || !OnlyStaticComponents(*at)) return false;
        if (at == &root.object()) return true;
    }
    return false;  // not below root
}

bool BlockStaticGeometry::MadeFrom(std::span<const engine::render::StaticPiece> pieces,
                                   std::span<const std::uint32_t> indices, int layer) const {
    // The sizes are compared first because the loop below indexes sources_ by the position in
    // pieces. The parameter hides the member of the same name: this->pieces holds controller
    // indices, and the four-iterator std::equal compares their number as well.
    if (pieces.size() != sources_.size() || layer != this->layer ||
        !std::equal(indices.begin(), indices.end(), this->pieces.begin(), this->pieces.end()))
        return false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const engine::render::StaticPiece& piece = pieces[i];
        const Source& source = sources_[i];
        // The matrices are compared exactly, without a tolerance. That works because PlaceInRoot
        // uses local poses alone and repeats its result when they have not changed.
        if (piece.mesh != source.mesh.get() || piece.toOrigin != source.toOrigin ||
            piece.materials.size() != source.materials.size())
            return false;
        for (std::size_t m = 0; m < piece.materials.size(); ++m)
            if (piece.materials[m] != source.materials[m]) return false;
    }
    return true;
}

std::shared_ptr<const BlockStaticGeometry> BlockStaticGeometry::Build(
    const std::vector<ComponentsController*>& controllers, const std::string& name,
    std::shared_ptr<const BlockStaticGeometry> previous) {
    // Has to come before controllers[0] is read. The result has a null batch and no pieces.
    if (controllers.empty()) return std::make_shared<BlockStaticGeometry>();
    // Kept between calls, so a lay that finds its merge unchanged allocates nothing.
    static std::vector<std::uint32_t> candidates, indices;
    static std::vector<const Material*> used;  // once per piece and material
    static std::vector<engine::render::StaticPiece> pieces;
    // Clearing keeps the capacity. Raw pointers left from the previous call are dropped here
    // before anything reads them.
    candidates.clear();
    indices.clear();
    used.clear();
    pieces.clear();
    const engine::Transform& root = controllers[0]->transform();
    int layer = 0;
    // Starts at 1 because controllers[0] is the root.
    for (std::uint32_t i = 1; i < controllers.size(); ++i) {
        const ComponentsController& c = *controllers[i];
        if (c.node() || !IsStaticPiece(c.gameObject(), root)) continue;
        // The first static piece sets the layer for the whole merge. With pieces on layers 0, 0
        // and 8 the third is skipped, not merged separately.
        if (candidates.empty()) layer = c.gameObject().layer();
        if (c.gameObject().layer() != layer) continue;
        candidates.push_back(i);
        const auto materials = c.gameObject().GetComponent<MeshRenderer>()->sharedMaterials();
        // Adds a material only at its first occurrence in the piece: slots {A, A, B} add A and B
        // once each. A count of two in used therefore means two different pieces.
        for (std::size_t m = 0; m < materials.size(); ++m)
            if (materials[m] &&
                std::find(materials.begin(), materials.begin() + static_cast<std::ptrdiff_t>(m),
                          materials[m]) == materials.begin() + static_cast<std::ptrdiff_t>(m))
                used.push_back(materials[m].get());
    }
    // Needs a second pass, since the counts are complete only once all candidates are known. For
    // pieces {A}, {A} and {A, B}, A counts 3 and B counts 1, so the first two merge and the third
    // stays out.
    for (std::uint32_t i : candidates) {
        const engine::SceneObject& object = controllers[i]->gameObject();
        const auto materials = object.GetComponent<MeshRenderer>()->sharedMaterials();
        const bool shared = std::all_of(materials.begin(), materials.end(), [&](const auto& material) {
            return !material || std::count(used.begin(), used.end(), material.get()) >= 2;
        });
        if (!shared) continue;
        indices.push_back(i);
        pieces.push_back({object.GetComponent<MeshFilter>()->sharedMesh().get(), materials,
                          PlaceInRoot(object.transform(), root)});
    }
    // Compared before anything is allocated. Returning the same pointer keeps the existing batch
    // in use.
    if (previous && previous->MadeFrom(pieces, indices, layer)) return previous;
    auto geometry = std::make_shared<BlockStaticGeometry>();
    geometry->layer = layer;
    geometry->pieces.assign(indices.begin(), indices.end());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const engine::SceneObject& object = controllers[indices[i]]->gameObject();
        Source& source = geometry->sources_.emplace_back();
        // The scratch pieces hold only a raw mesh pointer, so shared ownership is taken here from
        // the filter. pieces[i] and indices[i] describe the same object.
        source.mesh = object.GetComponent<MeshFilter>()->sharedMesh();
        source.materials.assign(pieces[i].materials.begin(), pieces[i].materials.end());
        source.toOrigin = pieces[i].toOrigin;
    }
    // Without pieces the batch stays null, yet the result can still serve as previous and be
    // matched at the next lay.
    if (!pieces.empty()) geometry->batch = engine::render::StaticBatch::Merge(pieces, name + " (static)");
    return geometry;
}

}  // namespace Tavrin::Serialization
