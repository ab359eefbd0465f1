/*
 * Tints and textures an object by filling one property block and handing it to each target
 * renderer. Waking reserves room in the block and in the renderers; after that every write changes
 * the block, then applies it. The block outlives each write, so a colour set earlier is still in
 * it when a texture follows.
 */
#include "game/world/entities/decor/material_property_block_helper.h"

#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"

namespace Tavrin::Application::Entities {

void MaterialPropertyBlockHelper::SetColor(const glm::u8vec4& color, ColorTypes colorType,
                                           int materialIndex) {
    std::string_view name;
    if (colorType == ColorTypes::Final) name = materialFinalColorName;
    if (colorType == ColorTypes::Base) name = materialBaseColorName;
    // Scales bytes to the 0 to 1 range: 255 becomes 1.0 and 51 becomes 0.2.
    mpBlock_.SetColor(name, glm::vec4(color) / 255.f);
    ApplyTo(materialIndex);
}

void MaterialPropertyBlockHelper::SetTexture(std::shared_ptr<engine::render::Texture> texture,
                                             int materialIndex) {
    mpBlock_.SetTexture(materialBaseMapName, std::move(texture));
    ApplyTo(materialIndex);
}

glm::vec4 MaterialPropertyBlockHelper::finalColor() const {
    // Reads the block, not a renderer, so it does not depend on there being any target.
    return mpBlock_.GetVector(materialFinalColorName);
}

namespace {
// Final colour, base colour and base map.
constexpr std::size_t kBlockProperties = 3;
}  // namespace

void MaterialPropertyBlockHelper::Awake() {
    mpBlock_.sheet().Reserve(kBlockProperties);
    // Room is made for material index 0 only, the default index of both setters.
    for (engine::render::Renderer* renderer : Targets())
        if (renderer) renderer->ReservePropertyBlock(0, kBlockProperties);
}

const std::vector<engine::render::Renderer*>& MaterialPropertyBlockHelper::Targets() {
    // An authored list wins outright, even if its entries are null. Otherwise the search result is
    // kept once it is not empty, so renderers added afterwards are not picked up.
    if (!renderers.empty()) return renderers;
    if (found_.empty()) object().GetComponents<engine::render::Renderer>(found_);
    return found_;
}

void MaterialPropertyBlockHelper::ApplyTo(int materialIndex) {
    for (engine::render::Renderer* renderer : Targets())
        if (renderer) renderer->SetPropertyBlock(mpBlock_, materialIndex);
}

}  // namespace Tavrin::Application::Entities
