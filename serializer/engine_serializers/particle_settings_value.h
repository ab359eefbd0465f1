#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/data/codec.h"
#include "engine/data/field_table.h"
#include "engine/fx/particle_system.h"

namespace engine::fx {

// Stored by name, so a template reads "Sphere" rather than a number.
inline constexpr engine::data::EnumName<EmitShape> kEmitShapeNames[] = {
    {"Point", EmitShape::Point}, {"Sphere", EmitShape::Sphere}, {"Hemisphere", EmitShape::Hemisphere},
    {"Cone", EmitShape::Cone},   {"Box", EmitShape::Box},       {"Mesh", EmitShape::Mesh}};
constexpr std::span<const engine::data::EnumName<EmitShape>> EnumNames(EmitShape) {
    return kEmitShapeNames;
}
inline constexpr engine::data::EnumName<SimulationSpace> kSimulationSpaceNames[] = {
    {"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}};
constexpr std::span<const engine::data::EnumName<SimulationSpace>> EnumNames(SimulationSpace) {
    return kSimulationSpaceNames;
}

}  // namespace engine::fx

namespace Tavrin::Serialization {

struct ParticleBurstValue {
    float time = 0.f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    static const engine::data::FieldTable<ParticleBurstValue>& Fields();
};

// How a particle system looks and moves, as content writes it: a range is [min, max], a start
// colour one colour or two to draw between. The defaults are the engine's.
struct ParticleSettingsValue {
    float duration = 5.f;
    bool looping = true;
    glm::vec2 startDelay{0.f};
    glm::vec2 startLifetime{5.f};
    glm::vec2 startSpeed{5.f};
    glm::vec2 startSize{1.f};
    glm::vec2 startRotation{0.f};
    glm::vec2 angularVelocity{0.f};
    std::vector<glm::vec4> startColor{glm::vec4(1.f)};
    float gravityModifier = 0.f;
    float drag = 0.f;
    engine::fx::SimulationSpace simulationSpace = engine::fx::SimulationSpace::Local;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    bool emissionEnabled = true;
    float rateOverTime = 10.f;
    float rateOverDistance = 0.f;
    std::vector<ParticleBurstValue> bursts;
    engine::fx::EmitShape shape = engine::fx::EmitShape::Cone;
    float radius = 1.f;
    float coneAngle = 25.f;
    glm::vec3 boxSize{1.f};
    float endSizeMultiplier = 1.f;
    glm::vec4 endColorMultiplier{1.f};

    static const engine::data::FieldTable<ParticleSettingsValue>& Fields();

    static ParticleSettingsValue From(const engine::fx::ParticleSettings& settings);
    // Writes every stored value; mesh shape points are the engine's own and stay as they are.
    void ApplyTo(engine::fx::ParticleSettings& settings) const;
};

}  // namespace Tavrin::Serialization
