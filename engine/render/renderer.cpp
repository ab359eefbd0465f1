/*
 * Holds a renderer's materials and property overrides and turns a mesh into queued draws.
 * materials_ and owned_ run in parallel: owned_ says whether a slot already holds this renderer's
 * private clone or one shared with others. Overrides live in one block for the whole renderer and
 * one per slot, with slot -1 meaning the former. SubmitMesh pairs submeshes with material slots,
 * culls them and adds a DrawItem for each one left, pointing at the blocks instead of copying
 * them.
 */
#include "engine/render/renderer.h"

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/draw_queue.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/skinning.h"

namespace engine::render {
namespace {
// sharedMaterial returns a reference, so an empty list needs a null pointer that outlives the
// call.
const std::shared_ptr<Material> kNoMaterial;
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    return materials_.empty() ? kNoMaterial : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        // The new material is shared, so the next GetMaterial must clone it again.
        owned_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

Material* Renderer::GetMaterial(int slot) {
    if (slot < 0 || slot >= materialCount() || !materials_[static_cast<size_t>(slot)]) return nullptr;
    auto index = static_cast<size_t>(slot);
    // Clones on first access, so changes made through the result do not reach other renderers
    // using the shared material. Later calls return the same clone until a new material is set.
    if (!owned_[index]) {
        materials_[index] = materials_[index]->Clone();
        owned_[index] = true;
    }
    return materials_[index].get();
}

Material* Renderer::material() {
    return GetMaterial(0);
}

std::span<const std::shared_ptr<Material>> Renderer::materials() {
    // Handing out the list counts as access to every slot, so all non-null materials are cloned
    // first.
    for (int i = 0; i < materialCount(); ++i) GetMaterial(i);
    return materials_;
}

MaterialPropertyBlock& Renderer::BlockOf(int slot) {
    if (slot < 0) return block_;
    // Grows on demand: slot 3 on an empty list creates blocks 0 to 3. Growth can move the blocks,
    // which invalidates sheet pointers held by items SubmitMesh has already queued.
    if (static_cast<size_t>(slot) >= slotBlocks_.size()) slotBlocks_.resize(static_cast<size_t>(slot) + 1);
    return slotBlocks_[static_cast<size_t>(slot)];
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    BlockOf(slot) = block;
}

void Renderer::ReservePropertyBlock(int slot, std::size_t properties) {
    BlockOf(slot).sheet().Reserve(properties);
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int slot) const {
    if (slot < 0) {
        out = block_;
    } else if (static_cast<size_t>(slot) < slotBlocks_.size()) {
        out = slotBlocks_[static_cast<size_t>(slot)];
    } else {
        // A slot never written reads as empty, and reading does not grow the list.
        out.Clear();
    }
}

bool Renderer::HasPropertyBlock(int slot) const {
    if (slot < 0) return !block_.isEmpty();
    return static_cast<size_t>(slot) < slotBlocks_.size() &&
           !slotBlocks_[static_cast<size_t>(slot)].isEmpty();
}

void Renderer::OnEnable() {
    RenderSystem::Register(this);
}
void Renderer::OnDisable() {
    RenderSystem::Unregister(this);
}

WorldBend BendOf(const Material& material, const PropertySheet* rendererBlock,
                 const PropertySheet* slotBlock) {
    static const int enabledId = PropertyToId("_BendEnabled"), valueId = PropertyToId("_BendValue"),
                     positionId = PropertyToId("_BendPosition");
    const auto vector = [&](int id) {
        // The first sheet holding the property wins: slot block, then renderer block, then
        // material. A property found nowhere, or holding a texture, counts as zero.
        for (const PropertySheet* sheet : {slotBlock, rendererBlock, &material.sheet()})
            if (const PropertyValue* v = sheet ? sheet->Find(id) : nullptr)
                return v->type != PropertyType::Texture ? v->vector : glm::vec4(0.f);
        return glm::vec4(0.f);
    };
    WorldBend bend;
    // The cast cuts off the fraction, so 1.0 turns bending on while 0.5 and 2.0 leave it off.
    bend.enabled = static_cast<int>(vector(enabledId).x) == 1;
    if (!bend.enabled) return bend;
    bend.value = glm::vec3(vector(valueId));
    bend.z = vector(positionId).z;
    return bend;
}

void Renderer::SubmitMesh(DrawQueue& queue, Mesh& mesh, const glm::mat4& model, Texture* mainTexture,
                          std::span<const glm::mat4> skin) {
    // Surplus on either side is ignored: 3 submeshes with 2 materials draw the first 2.
    const int count = std::min(mesh.subMeshCount(), materialCount());
    if (count == 0) return;
    // A skinned mesh is tested by the box its bones carry it to, and drawn wherever that box is
    // unknown. The unbent test is made at the first slot that needs it: where every material
    // bends, never.
    glm::vec3 boundsMin = mesh.boundsMin(), boundsMax = mesh.boundsMax();
    // SkinnedBounds replaces the two corners with the posed box. If it cannot, boxed is false and
    // both culling tests below are skipped.
    const bool boxed = skin.empty() || SkinnedBounds(mesh, skin, boundsMin, boundsMax);
    std::optional<bool> outside;
    const auto outsideUnbent = [&] {
        if (!outside) outside = boxed && queue.Culls(boundsMin, boundsMax, model);
        return *outside;
    };
    glm::vec3 centre = glm::vec3(model * glm::vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.f));
    DrawItem item;
    item.model = model;
    item.mesh = &mesh;
    item.mainTexture = mainTexture;
    item.skin = skin.data();
    item.skinCount = static_cast<int>(skin.size());
    item.rendererBlock = block_.isEmpty() ? nullptr : &block_.sheet();
    item.sortingOrder = sortingOrder;
    // Depth along the view axis, not straight-line distance: from a camera at the origin facing
    // +z, a centre at (3, 0, 10) gives 10. It uses the mesh's own bounds even when skinned.
    item.distance = glm::dot(centre - queue.cameraPosition, queue.cameraForward);
    for (int i = 0; i < count; ++i) {
        Material* m = materials_[static_cast<size_t>(i)].get();
        if (!m) continue;
        const bool hasSlot =
            static_cast<size_t>(i) < slotBlocks_.size() && !slotBlocks_[static_cast<size_t>(i)].isEmpty();
        item.slotBlock = hasSlot ? &slotBlocks_[static_cast<size_t>(i)].sheet() : nullptr;
        // A bent draw is where the shader moves it, not where its bounds say.
        const WorldBend bend = BendOf(*m, item.rendererBlock, item.slotBlock);
        // The bend can differ per slot through its block, so a bent slot is tested on its own,
        // while unbent slots share one cached answer.
        if (bend.enabled ? boxed && queue.Culls(boundsMin, boundsMax, model, bend) : outsideUnbent())
            continue;
        item.material = m;
        item.subMesh = i;
        queue.Add(item);
    }
}

}  // namespace engine::render
