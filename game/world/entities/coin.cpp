/*
 * Leaves the racer reaction empty, so the parts loop of the base is skipped.
 */
#include "game/world/entities/coin.h"

namespace Tavrin::Application::Entities {

void Coin::OnInteractionWithCharacter(Character&) {}

}  // namespace Tavrin::Application::Entities
