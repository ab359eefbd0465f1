#pragma once

#include "framework/entities/i_poolable.h"
#include "game/world/entities/decor/particles.h"

// The pooled particle kinds: one class per effect, so that each has its own pool and object
// template ("Prefabs/Particles/<kind>"); only the death fire trail differs in behaviour. The
// currency's coin flight is ParticlesCurrency, beside the currency manager.
namespace Tavrin::Application::Entities {

// Each pool holds from the start what a race plays of its kind at once, so none runs dry and
// builds its template mid-race: one per object that plays it, restarted rather than piled up,
// times the few in reach at a time; detached pick-ups and explosions for the seconds they last.
#define TAVRIN_PARTICLES_KIND(Kind, start)                               \
    class Kind : public Particles, public Tavrin::Entities::IPoolable {  \
      public:                                                            \
        int GetPoolStartElementsCount() const override { return start; } \
    };

TAVRIN_PARTICLES_KIND(AsianAerostatParticles, 2)
TAVRIN_PARTICLES_KIND(AsianLight, 2)
TAVRIN_PARTICLES_KIND(ParticlesAerostatExplosion, 4)
TAVRIN_PARTICLES_KIND(ParticlesBarrelExplosion, 4)
TAVRIN_PARTICLES_KIND(ParticlesBoostAir, 6)
TAVRIN_PARTICLES_KIND(ParticlesBoostGround, 6)
TAVRIN_PARTICLES_KIND(ParticlesCartoonAerostatExplosion, 4)
TAVRIN_PARTICLES_KIND(ParticlesCartoonPropellerRotationEffect, 2)
TAVRIN_PARTICLES_KIND(ParticlesCoinPickup, 12)
TAVRIN_PARTICLES_KIND(ParticlesCrackerExplosion, 4)
TAVRIN_PARTICLES_KIND(ParticlesDrum, 40)
TAVRIN_PARTICLES_KIND(ParticlesFireTrail, 2)
TAVRIN_PARTICLES_KIND(ParticlesInflatableBearExplosion, 2)
TAVRIN_PARTICLES_KIND(ParticlesInflatableDogExplosion, 2)
TAVRIN_PARTICLES_KIND(ParticlesInflatableGiraffeExplosion, 2)
TAVRIN_PARTICLES_KIND(ParticlesKeyIdle, 2)
TAVRIN_PARTICLES_KIND(ParticlesKeyPickup, 2)
TAVRIN_PARTICLES_KIND(ParticlesMineExplosion, 6)
TAVRIN_PARTICLES_KIND(ParticlesPlanesWithLoops, 16)
TAVRIN_PARTICLES_KIND(ParticlesRopePieces, 4)
TAVRIN_PARTICLES_KIND(ParticlesVehicleBubble, 4)

#undef TAVRIN_PARTICLES_KIND

// A racer's death leaves it burning for the rest of the race: a burning racer each for a third of
// a full field is made up front.
class ParticlesDeathFireTrail : public Particles, public Tavrin::Entities::IPoolable {
  public:
    static constexpr float kDeathLifetime = 99.f;
    int GetPoolStartElementsCount() const override { return 8; }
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
