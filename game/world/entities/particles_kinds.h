#pragma once

#include "framework/entities/i_poolable.h"
#include "game/world/entities/particles.h"

// The pooled particle kinds: one class per effect, so that each has its own pool and object
// template ("Prefabs/Particles/<kind>"); only the death fire trail differs in behaviour. The
// currency's coin flight is ParticlesCurrency, beside the currency manager.
namespace Tavrin::Application::Entities {

#define TAVRIN_PARTICLES_KIND(Kind) \
    class Kind : public Particles, public Tavrin::Entities::IPoolable {};

TAVRIN_PARTICLES_KIND(AsianAerostatParticles)
TAVRIN_PARTICLES_KIND(AsianLight)
TAVRIN_PARTICLES_KIND(ParticlesAerostatExplosion)
TAVRIN_PARTICLES_KIND(ParticlesBarrelExplosion)
TAVRIN_PARTICLES_KIND(ParticlesBoostAir)
TAVRIN_PARTICLES_KIND(ParticlesBoostGround)
TAVRIN_PARTICLES_KIND(ParticlesCartoonAerostatExplosion)
TAVRIN_PARTICLES_KIND(ParticlesCartoonPropellerRotationEffect)
TAVRIN_PARTICLES_KIND(ParticlesCoinPickup)
TAVRIN_PARTICLES_KIND(ParticlesCrackerExplosion)
TAVRIN_PARTICLES_KIND(ParticlesDrum)
TAVRIN_PARTICLES_KIND(ParticlesFireTrail)
TAVRIN_PARTICLES_KIND(ParticlesInflatableBearExplosion)
TAVRIN_PARTICLES_KIND(ParticlesInflatableDogExplosion)
TAVRIN_PARTICLES_KIND(ParticlesInflatableGiraffeExplosion)
TAVRIN_PARTICLES_KIND(ParticlesKeyIdle)
TAVRIN_PARTICLES_KIND(ParticlesKeyPickup)
TAVRIN_PARTICLES_KIND(ParticlesMineExplosion)
TAVRIN_PARTICLES_KIND(ParticlesPlanesWithLoops)
TAVRIN_PARTICLES_KIND(ParticlesRopePieces)
TAVRIN_PARTICLES_KIND(ParticlesVehicleBubble)

#undef TAVRIN_PARTICLES_KIND

// A racer's death leaves it burning; one is made up front so the first death makes nothing.
class ParticlesDeathFireTrail : public Particles, public Tavrin::Entities::IPoolable {
  public:
    static constexpr float kDeathLifetime = 99.f;
    int GetPoolStartElementsCount() const override { return 1; }
};

// Every kind, for the registration and the content test: (class, name).
// clang-format off
#define TAVRIN_FOR_EACH_PARTICLES_KIND(X) \
    X(AsianAerostatParticles) \
    X(AsianLight) \
    X(ParticlesAerostatExplosion) \
    X(ParticlesBarrelExplosion) \
    X(ParticlesBoostAir) \
    X(ParticlesBoostGround) \
    X(ParticlesCartoonAerostatExplosion) \
    X(ParticlesCartoonPropellerRotationEffect) \
    X(ParticlesCoinPickup) \
    X(ParticlesCrackerExplosion) \
    X(ParticlesDeathFireTrail) \
    X(ParticlesDrum) \
    X(ParticlesFireTrail) \
    X(ParticlesInflatableBearExplosion) \
    X(ParticlesInflatableDogExplosion) \
    X(ParticlesInflatableGiraffeExplosion) \
    X(ParticlesKeyIdle) \
    X(ParticlesKeyPickup) \
    X(ParticlesMineExplosion) \
    X(ParticlesPlanesWithLoops) \
    X(ParticlesRopePieces) \
    X(ParticlesVehicleBubble)
// clang-format on

}  // namespace Tavrin::Application::Entities
