/*
 * Plays an effect found by path when the chosen contact arrives. Applying values only stores the
 * path; the first action resolves it and keeps the result.
 */
#include "game/world/entities/contacts/ip_play_particle.h"

#include "engine/core/scene_object.h"
#include "game/world/entities/decor/particles.h"

namespace Tavrin::Application::Entities {

const engine::data::FieldTable<IP_PlayParticle::Values>& IP_PlayParticle::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"invokeType", &Values::invokeType},
                                                        {"particles", &Values::particles}};
    return table;
}

void IP_PlayParticle::ApplyValues(const Values& values) {
    invokeType = values.invokeType;
    particlesPath_ = values.particles;
    // Drops the effect found through the previous path, so the next action searches with the new
    // one.
    particles = nullptr;
}

void IP_PlayParticle::Action() {
    if (!particles) {
        // Resolved at first use: the template's children exist only once it is fully built.
        engine::SceneObject* holder = particlesPath_.empty() ? &object() : object().FindChild(particlesPath_);
        // A failed search leaves the pointer null, so the following action tries again.
        if (holder) particles = holder->GetComponentInChildren<Particles>(true);
    }
    if (particles) particles->Play(kLifetime);
}

}  // namespace Tavrin::Application::Entities
