#pragma once

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine::render {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light on its object; a directional light shines along its transform's forward (+z). The
// renderer lights with the brightest active directional light; other types are kept, not drawn.
class Light : public Component {
  public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.f};
    float intensity = 1.f;
    // Kept for authored data; the renderer casts no shadows.
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.f;
    float range = 10.f;
    float spotAngle = 30.f;
    // Layers it lights; every layer by default.
    std::uint32_t cullingMask = ~0u;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::render
