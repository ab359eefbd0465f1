#include "game/world/entities/breakables/mine.h"

#include "game/world/entities/decor/particles.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/entities/race_link.h"
#include "game/world_events.h"

namespace Tavrin::Application::Entities {

void Mine::OnBlow(Character& character) {
    WorldEvents::MineBlow.Call(this);
    if (Race::AsPlayer(character)) WorldEvents::MineBlowFromPlayer.Call(this);
    // Blocks store no effect of their own: the kind's pooled one plays where it blew up.
    if (Particles* effect = Particles::For<ParticlesMineExplosion>(explosion, *this)) effect->Play(true);
}

}  // namespace Tavrin::Application::Entities
