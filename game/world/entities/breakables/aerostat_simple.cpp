#include "game/world/entities/breakables/aerostat_simple.h"

#include "engine/fx/animation.h"
#include "game/world/entities/decor/particles.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/entities/race_link.h"
#include "game/world_events.h"

namespace Tavrin::Application::Entities {

void AerostatSimple::OnCreate() {
    Blowable::OnCreate();
    Sequence({Delay(0.f, kMaxIdleDelay), Finish([this] {
                  if (animations) animations->Play(idleAnimationName);
              })});
}

void AerostatSimple::OnBlow(Character& character) {
    // Blocks store no effect of their own: the kind's pooled one plays where it blew up.
    if (Particles* effect = Particles::For<ParticlesAerostatExplosion>(explosion, *this)) effect->Play(true);
    WorldEvents::AerostatBlow.Call(this);
    if (Race::AsPlayer(character)) WorldEvents::AerostatBlowFromPlayer.Call(this);
}

}  // namespace Tavrin::Application::Entities
