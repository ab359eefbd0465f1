#include "game/racers/character/parts/vehicle.h"

#include "game/racers/character/character.h"

namespace Tavrin::Application::Entities {

void Vehicle::OnDestroy() {
    if (character != nullptr) character->OnVehicleDestroyed(*this);
    CharacterPart::OnDestroy();
}

}  // namespace Tavrin::Application::Entities
