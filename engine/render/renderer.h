#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_queue.h"
#include "engine/render/material.h"
#include "engine/render/property_sheet.h"

namespace engine::render {

class Camera;
class DrawQueue;
class Mesh;
class Texture;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// What every drawing component shares: material slots (shared, or the renderer's own copies made
// on demand), property blocks for the whole renderer and per slot, and sorting.
class Renderer : public Component {
  public:
    // Room for one material slot from the start: a pooled renderer given its first material
    // mid-race allocates nothing.
    Renderer() {
        materials_.reserve(1);
        owned_.reserve(1);
    }

    // The material of slot 0 as shared with other renderers; setting it drops slot 0's copy.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    std::span<const std::shared_ptr<Material>> sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    int materialCount() const { return static_cast<int>(materials_.size()); }
    // This renderer's own copy of slot 0 (made at the first call; nullptr without a material).
    Material* material();
    // Own copies of every slot.
    std::span<const std::shared_ptr<Material>> materials();
    // The own copy of one slot (made on demand), or nullptr for an empty or missing slot.
    Material* GetMaterial(int slot);

    // Overrides for the whole renderer (slot -1) or one slot; an empty block removes them.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot = -1);
    // Copies the stored block into out (cleared when there is none).
    void GetPropertyBlock(MaterialPropertyBlock& out, int slot = -1) const;
    bool HasPropertyBlock(int slot = -1) const;
    // Room for a block of that many properties in one slot, made ahead of its first SetPropertyBlock.
    void ReservePropertyBlock(int slot, std::size_t properties);

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    // Draw order among transparent draws of the same queue; higher draws later.
    int sortingOrder = 0;
    std::uint32_t renderingLayerMask = 1;

    // Adds this renderer's draws for a camera. Renderer use.
    virtual void Submit(DrawQueue& queue, const Camera& camera) = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Slot in the render system's list; -1 when not registered.
    int registrySlot = -1;

  protected:
    // Queues every sub-mesh of mesh with the material of the same slot; mainTexture (optional)
    // stands in for the materials' "_BaseMap" unless a property block sets one. skin (one matrix
    // per mesh bone, kept alive until the frame is drawn) bends a skinned mesh.
    void SubmitMesh(DrawQueue& queue, Mesh& mesh, const glm::mat4& model, Texture* mainTexture = nullptr,
                    std::span<const glm::mat4> skin = {});

  private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
    // The block of one slot (-1: the whole renderer's), made when the slot has none yet.
    MaterialPropertyBlock& BlockOf(int slot);

    MaterialPropertyBlock block_;
    std::vector<MaterialPropertyBlock> slotBlocks_;
};

// The world bend a draw with this material and blocks takes, looked up as its shader's values are:
// the slot's block, then the renderer's, then the material.
WorldBend BendOf(const Material& material, const PropertySheet* rendererBlock,
                 const PropertySheet* slotBlock = nullptr);

}  // namespace engine::render
