/*
 * Tells the owner, if one is still set, that the vehicle is going before the base teardown runs.
 */
#include "game/racers/character/parts/vehicle.h"

#include "game/racers/character/character.h"

namespace Tavrin::Application::Entities {

void Vehicle::OnDestroy() {
    if (Character* owner = character.Get()) owner->OnVehicleDestroyed(*this);
    CharacterPart::OnDestroy();
}

}  // namespace Tavrin::Application::Entities
