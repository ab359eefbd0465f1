/*
 * Leaves a touched barrel as it is: the reaction is empty.
 */
#include "game/world/entities/barrel.h"

namespace Tavrin::Application::Entities {

void Barrel::OnInteractionWithCharacter(Character&) {}

}  // namespace Tavrin::Application::Entities
