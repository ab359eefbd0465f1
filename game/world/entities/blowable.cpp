/*
 * Replaces the breaking reaction with an empty one, so contact alone breaks nothing.
 */
#include "game/world/entities/blowable.h"

namespace Tavrin::Application::Entities {

void Blowable::OnInteractionWithCharacter(Character&) {}

}  // namespace Tavrin::Application::Entities
