#include "game/world/entities/brakeable.h"

namespace Tavrin::Application::Entities {

void Brakeable::OnInteractionWithCharacter(Character&) {}

}  // namespace Tavrin::Application::Entities
