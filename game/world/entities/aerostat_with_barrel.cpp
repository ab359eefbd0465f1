/*
 * Handles a racer touching the balloon: an unblown barrel is detached first, then the balloon
 * blows and breaks, once.
 */
#include "game/world/entities/aerostat_with_barrel.h"

#include "game/world/entities/barrel.h"

namespace Tavrin::Application::Entities {

void AerostatWithBarrel::OnInteractionWithCharacter(Character& character) {
    if (isBroken()) return;
    if (barrel && !barrel->isBlown()) barrel->Detach(character);
    OnBlow(character);
    Brake();
}

}  // namespace Tavrin::Application::Entities
