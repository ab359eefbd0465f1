/*
 * Thin setters that write straight into the material or particle settings passed in and keep no
 * state of their own. The colour overloads share one path, and the mesh setter replaces both the
 * shape and its points.
 */
#include "framework/core/shortcuts.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Tavrin {

void Material_Color::SetColor(engine::render::Material& material, float r, float g, float b) {
    material.SetColor("_BaseColor", glm::vec4(r, g, b, 1.f));
}

// Goes through the overload above, so (0.2, 0.4, 0.6, 0.5) is stored as (0.2, 0.4, 0.6, 1).
void Material_Color::SetColor(engine::render::Material& material, const glm::vec4& color) {
    SetColor(material, color.r, color.g, color.b);
}

void Material_Keywords::UpdateKeyword(engine::render::Material& material, std::string_view keyword,
                                      bool state) {
    if (state)
        material.EnableKeyword(keyword);
    else
        material.DisableKeyword(keyword);
}

void ParticleSystem_Emission::SetEmission(engine::fx::ParticleSystem& particleSystem, bool enable) {
    particleSystem.settings().emissionEnabled = enable;
}

bool ParticleSystem_Emission::GetEmission(const engine::fx::ParticleSystem& particleSystem) {
    return particleSystem.settings().emissionEnabled;
}

void ParticleSystem_Emission::SetEmissionRate(engine::fx::ParticleSystem& particleSystem, float rate) {
    particleSystem.settings().rateOverTime = rate;
}

// Points from an earlier SetShapeMesh stay in the settings.
void ParticleSystem_Shape::SetShapeType(engine::fx::ParticleSystem& particleSystem,
                                        engine::fx::EmitShape shapeType) {
    particleSystem.settings().shape = shapeType;
}

void ParticleSystem_Shape::SetShapeMesh(engine::fx::ParticleSystem& particleSystem,
                                        const engine::render::Mesh& mesh) {
    auto& settings = particleSystem.settings();
    settings.shape = engine::fx::EmitShape::Mesh;
    // Without this, points of a previously set mesh would remain beside the new ones.
    settings.shapePoints.clear();
    // Positions and normals are copied, so later changes to the mesh need another call. A mesh
    // without vertices leaves the list empty.
    for (const auto& vertex : mesh.vertices())
        settings.shapePoints.push_back({vertex.position, vertex.normal});
}

}  // namespace Tavrin
