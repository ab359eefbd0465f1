/*
 * Plays a touched boost's clip and particles after the base reaction; either may be missing and is
 * then skipped.
 */
#include "game/world/entities/boost.h"

#include "engine/fx/animation.h"
#include "game/world/entities/particles.h"

namespace Tavrin::Application::Entities {

void Boost::OnInteractionWithCharacter(Character& character) {
    Interactable::OnInteractionWithCharacter(character);
    if (animations) animations->Play(GetAnimationName());
    if (particles) particles->Play(kParticlesLifetime);
}

}  // namespace Tavrin::Application::Entities
