/*
 * Reacts to a racer touching a boost with the base reaction, the clip and then the particles; each
 * subclass names the pooled effect used when none is authored.
 */
#include "game/world/entities/boosts/boost.h"

#include "engine/fx/animation.h"
#include "game/world/entities/boosts/boost_air.h"
#include "game/world/entities/boosts/boost_ground.h"
#include "game/world/entities/decor/particles_kinds.h"

namespace Tavrin::Application::Entities {

std::type_index BoostAir::GetParticlesKind() const {
    return typeid(ParticlesBoostAir);
}

std::type_index BoostGround::GetParticlesKind() const {
    return typeid(ParticlesBoostGround);
}

void Boost::OnInteractionWithCharacter(Character& character) {
    Interactable::OnInteractionWithCharacter(character);
    if (animations) animations->Play(GetAnimationName());
    // The lookup may give no effect, so the result is checked before it plays.
    if (Particles* effect = (particles ? particles : Particles::For(GetParticlesKind(), *this)))
        effect->Play(kParticlesLifetime);
}

}  // namespace Tavrin::Application::Entities
