#pragma once

#include "game/world/entities/breakables/brakeable_part.h"

namespace Tavrin::Application::Entities {

// A broken-off piece of a barrel.
class BarrelPart : public BrakeablePart {};

}  // namespace Tavrin::Application::Entities
