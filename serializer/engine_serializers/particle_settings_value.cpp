/*
 * Converts particle settings between the engine's form and the form content stores. From copies
 * live settings into a value, ApplyTo writes a value back into live settings, and the Fields
 * tables give each stored member its key. Ranges become two-component vectors and the start colour
 * becomes a list of one or two. A new setting has to be added to the struct, its table, From and
 * ApplyTo together, or it is lost in one of the directions.
 */
#include "serializer/engine_serializers/particle_settings_value.h"

namespace Tavrin::Serialization {
namespace {

// The minimum goes to x and the maximum to y, so a lifetime of 2 to 5 is stored as [2, 5].
glm::vec2 Pair(const engine::fx::MinMax& range) {
    return {range.min, range.max};
}

// The inverse of Pair: x becomes the minimum and y the maximum, so [2, 5] gives back a range of 2
// to 5.
engine::fx::MinMax Range(const glm::vec2& pair) {
    return {pair.x, pair.y};
}

}  // namespace

const engine::data::FieldTable<ParticleBurstValue>& ParticleBurstValue::Fields() {
    using V = ParticleBurstValue;
    // The strings are the keys in stored content, so renaming a member is harmless while renaming
    // a key cuts off content already written with it.
    static const engine::data::FieldTable<V> table{
        {"time", &V::time}, {"count", &V::count}, {"cycles", &V::cycles}, {"interval", &V::interval}};
    return table;
}

const engine::data::FieldTable<ParticleSettingsValue>& ParticleSettingsValue::Fields() {
    using V = ParticleSettingsValue;
    // simulationSpace and shape are enums; the EnumNames overloads in the header supply the names
    // they are stored under.
    static const engine::data::FieldTable<V> table{{"duration", &V::duration},
                                                   {"looping", &V::looping},
                                                   {"startDelay", &V::startDelay},
                                                   {"startLifetime", &V::startLifetime},
                                                   {"startSpeed", &V::startSpeed},
                                                   {"startSize", &V::startSize},
                                                   {"startRotation", &V::startRotation},
                                                   {"angularVelocity", &V::angularVelocity},
                                                   {"startColor", &V::startColor},
                                                   {"gravityModifier", &V::gravityModifier},
                                                   {"drag", &V::drag},
                                                   {"simulationSpace", &V::simulationSpace},
                                                   {"playOnAwake", &V::playOnAwake},
                                                   {"useUnscaledTime", &V::useUnscaledTime},
                                                   {"maxParticles", &V::maxParticles},
                                                   {"emissionEnabled", &V::emissionEnabled},
                                                   {"rateOverTime", &V::rateOverTime},
                                                   {"rateOverDistance", &V::rateOverDistance},
                                                   {"bursts", &V::bursts},
                                                   {"shape", &V::shape},
                                                   {"radius", &V::radius},
                                                   {"coneAngle", &V::coneAngle},
                                                   {"boxSize", &V::boxSize},
                                                   {"endSizeMultiplier", &V::endSizeMultiplier},
                                                   {"endColorMultiplier", &V::endColorMultiplier}};
    return table;
}

ParticleSettingsValue ParticleSettingsValue::From(const engine::fx::ParticleSettings& s) {
    ParticleSettingsValue v;
    v.duration = s.duration;
    v.looping = s.looping;
    v.startDelay = Pair(s.startDelay);
    v.startLifetime = Pair(s.startLifetime);
    v.startSpeed = Pair(s.startSpeed);
    v.startSize = Pair(s.startSize);
    v.startRotation = Pair(s.startRotation);
    v.angularVelocity = Pair(s.angularVelocity);
    // Assigning a one-element list replaces the default white rather than adding to it.
    v.startColor = {s.startColor.min};
    // A second colour is stored only when it differs. Red for both ends gives [red], and ApplyTo
    // turns that back into red for both; red and blue give [red, blue].
    if (s.startColor.max != s.startColor.min) v.startColor.push_back(s.startColor.max);
    v.gravityModifier = s.gravityModifier;
    v.drag = s.drag;
    v.simulationSpace = s.simulationSpace;
    v.playOnAwake = s.playOnAwake;
    v.useUnscaledTime = s.useUnscaledTime;
    v.maxParticles = s.maxParticles;
    v.emissionEnabled = s.emissionEnabled;
    v.rateOverTime = s.rateOverTime;
    v.rateOverDistance = s.rateOverDistance;
    v.bursts.clear();
    for (const engine::fx::ParticleBurst& burst : s.bursts)
        v.bursts.push_back({burst.time, burst.count, burst.cycles, burst.interval});
    v.shape = s.shape;
    v.radius = s.radius;
    v.coneAngle = s.coneAngle;
    v.boxSize = s.boxSize;
    v.endSizeMultiplier = s.endSizeMultiplier;
    v.endColorMultiplier = s.endColorMultiplier;
    return v;
}

// Edits the target in place instead of assigning a whole new settings object, which is why engine
// data with no stored counterpart survives.
void ParticleSettingsValue::ApplyTo(engine::fx::ParticleSettings& s) const {
    s.duration = duration;
    s.looping = looping;
    s.startDelay = Range(startDelay);
    s.startLifetime = Range(startLifetime);
    s.startSpeed = Range(startSpeed);
    s.startSize = Range(startSize);
    s.startRotation = Range(startRotation);
    s.angularVelocity = Range(angularVelocity);
    // No colour keeps white; a third and later colour have no meaning and are left out.
    const glm::vec4 first = startColor.empty() ? glm::vec4(1.f) : startColor.front();
    // With one colour both ends are the same, so there is nothing to draw between: [red] gives red
    // to red, and [red, blue] gives red to blue.
    s.startColor = {first, startColor.size() > 1 ? startColor[1] : first};
    s.gravityModifier = gravityModifier;
    s.drag = drag;
    s.simulationSpace = simulationSpace;
    s.playOnAwake = playOnAwake;
    s.useUnscaledTime = useUnscaledTime;
    s.maxParticles = maxParticles;
    s.emissionEnabled = emissionEnabled;
    s.rateOverTime = rateOverTime;
    s.rateOverDistance = rateOverDistance;
    // The target may already hold bursts from an earlier apply. Without the clear, applying a
    // value with two bursts twice would leave four. The braces below fill the burst by position,
    // so they depend on the member order time, count, cycles, interval.
    s.bursts.clear();
    for (const ParticleBurstValue& burst : bursts)
        s.bursts.push_back({burst.time, burst.count, burst.cycles, burst.interval});
    s.shape = shape;
    s.radius = radius;
    s.coneAngle = coneAngle;
    s.boxSize = boxSize;
    s.endSizeMultiplier = endSizeMultiplier;
    s.endColorMultiplier = endColorMultiplier;
}

}  // namespace Tavrin::Serialization
