#include "game/world/entities/aerostat_with_barrel.h"

namespace Tavrin::Application::Entities {

void AerostatWithBarrel::OnInteractionWithCharacter(Character&) {}

}  // namespace Tavrin::Application::Entities
