#pragma once

#include <string_view>

#include <glm/vec4.hpp>

#include "engine/fx/particle_system.h"

namespace engine::render {
class Material;
class Mesh;
}  // namespace engine::render

// Shortcuts over materials and particle systems, grouped by what they touch.
namespace Tavrin::Material_Color {
// "_BaseColor" = (r, g, b, 1): these colours are always opaque; fading goes through the alpha alone.
void SetColor(engine::render::Material& material, float r, float g, float b);
// The colour's r, g, b; its alpha is not used.
void SetColor(engine::render::Material& material, const glm::vec4& color);
}  // namespace Tavrin::Material_Color

namespace Tavrin::Material_Keywords {
// On adds the shader keyword when absent, off removes it when present.
void UpdateKeyword(engine::render::Material& material, std::string_view keyword, bool state);
}  // namespace Tavrin::Material_Keywords

namespace Tavrin::ParticleSystem_Emission {
// Whether the system spawns particles of its own (rate and bursts); a playing system keeps playing.
void SetEmission(engine::fx::ParticleSystem& particleSystem, bool enable);
bool GetEmission(const engine::fx::ParticleSystem& particleSystem);
// Constant particles per second.
void SetEmissionRate(engine::fx::ParticleSystem& particleSystem, float rate);
}  // namespace Tavrin::ParticleSystem_Emission

namespace Tavrin::ParticleSystem_Shape {
void SetShapeType(engine::fx::ParticleSystem& particleSystem, engine::fx::EmitShape shapeType);
// Emits from the mesh's vertices, along their normals.
void SetShapeMesh(engine::fx::ParticleSystem& particleSystem, const engine::render::Mesh& mesh);
}  // namespace Tavrin::ParticleSystem_Shape
