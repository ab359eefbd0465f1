#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/render/property_sheet.h"

namespace engine::render {
class Renderer;
class Texture;
}  // namespace engine::render

namespace Tavrin::Application::Entities {

// Writes colours and textures into renderers through one property block, so an object tints
// itself without touching the materials it shares with others.
class MaterialPropertyBlockHelper : public engine::Component {
  public:
    enum class ColorTypes : std::int32_t { Final = 0, Base = 1 };
    static constexpr std::string_view materialFinalColorName = "_FinalColor";
    static constexpr std::string_view materialBaseColorName = "_BaseColor";
    static constexpr std::string_view materialBaseMapName = "_BaseMap";

    // Bytes 0..255 per channel.
    void SetColor(const glm::u8vec4& color, ColorTypes colorType, int materialIndex = 0);
    void SetTexture(std::shared_ptr<engine::render::Texture> texture, int materialIndex = 0);
    // The last final colour written, as floats; for checks and tweens.
    glm::vec4 finalColor() const;

    // Finds the renderers and makes room for the block in them, so the first tint of an object
    // laid in a warm race does not allocate.
    void Awake() override;

    // Authored; when none are, the renderers on the object itself at the first write.
    std::vector<engine::render::Renderer*> renderers;

  private:
    // The authored renderers, or those found on the object.
    const std::vector<engine::render::Renderer*>& Targets();
    void ApplyTo(int materialIndex);

    std::vector<engine::render::Renderer*> found_;

    engine::render::MaterialPropertyBlock mpBlock_;
};

}  // namespace Tavrin::Application::Entities
