/*
 * Plays an effect for a given time and then disposes its element, which can be detached from its
 * owner meanwhile.
 */
#include "game/world/entities/particles.h"

#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"

namespace Tavrin::Application::Entities {

void Particles::OnCreate() {
    Element::OnCreate();
    if (!particleSystem_) particleSystem_ = GetComponent<engine::fx::ParticleSystem>();
}

void Particles::Play(float lifetime) {
    lifetime_ = lifetime;
    // Covers an element whose system was not found at creation; without one, the timed disposal
    // still runs.
    if (!particleSystem_) particleSystem_ = GetComponent<engine::fx::ParticleSystem>();
    if (particleSystem_) particleSystem_->Play(true);
    Sequence({Delay(lifetime, [this] { Dispose(); })});
}

void Particles::Play(bool detach) {
    Play(kDetachedLifetime);
    if (detach) object().SetParent(nullptr, true);
}

}  // namespace Tavrin::Application::Entities
