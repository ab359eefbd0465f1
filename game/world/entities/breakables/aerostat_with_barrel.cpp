/*
 * Blows up a touched balloon once; a barrel that has already exploded is not detached, so its
 * blast can set off the balloon.
 */
#include "game/world/entities/breakables/aerostat_with_barrel.h"

#include "game/world/entities/breakables/barrel.h"

namespace Tavrin::Application::Entities {

void AerostatWithBarrel::OnInteractionWithCharacter(Character& character) {
    if (isBroken()) return;
    if (barrel && !barrel->isBlown()) barrel->Detach(character);
    OnBlow(character);
    Brake();
}

}  // namespace Tavrin::Application::Entities
