#pragma once

#include "game/racers/character/parts/vehicle.h"

namespace Tavrin::Application::Entities {

// The canopy the racer hangs under.
class Parachute : public Vehicle {};

}  // namespace Tavrin::Application::Entities
