/*
 * Drives the finish-flight jetpack's animator and flames from its state. OnCreate gathers the
 * animator and the particle systems, and ChangeState then works on those stored pointers, so a
 * template without an animator still gets its flames. CharacterReset goes through ChangeState as
 * well, which puts the flames out.
 */
#include "game/racers/character/parts/jet_pack.h"

#include "engine/core/scene_object.h"
#include "engine/fx/animator.h"
#include "engine/fx/particle_system.h"

namespace Tavrin::Application::Entities {

void JetPack::OnCreate() {
    Vehicle::OnCreate();
    // Keeps a repeated creation of a pooled jetpack from searching its children again.
    if (referencesFound_) return;
    referencesFound_ = true;
    InitReferences();
}

void JetPack::InitReferences() {
    animator = object().GetComponentInChildren<engine::fx::Animator>(true);
    // Cleared first, so a second call cannot leave entries of an earlier search in the list.
    flyParticles.clear();
    object().GetComponentsInChildren<engine::fx::ParticleSystem>(flyParticles, true);
}

void JetPack::PlayPreviewAnimation() {
    if (animator != nullptr) animator->Play(jetpackPreviewAnimationName);
}

void JetPack::StartFlyParticles() {
    for (engine::fx::ParticleSystem* particles : flyParticles) particles->Play();
}

void JetPack::StopFlyParticles() {
    for (engine::fx::ParticleSystem* particles : flyParticles) particles->Stop();
}

void JetPack::ChangeState(State next) {
    state = next;
    switch (next) {
        case State::Fly:
            if (animator != nullptr) animator->SetBool(isStartedAnimatorFlag, true);
            StartFlyParticles();
            break;
        case State::Idle:
            StopFlyParticles();
            break;
        case State::Landed:
            if (animator != nullptr) animator->SetBool(isStartedAnimatorFlag, false);
            StopFlyParticles();
            break;
    }
}

void JetPack::CharacterReset(Character& owner) {
    Vehicle::CharacterReset(owner);
    ChangeState(State::Idle);
}

}  // namespace Tavrin::Application::Entities
