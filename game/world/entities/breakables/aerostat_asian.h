#pragma once

#include "game/world/entities/breakables/aerostat_with_barrel.h"

namespace Tavrin::Application::Entities {

// A lantern balloon carrying a barrel.
class AerostatAsian : public AerostatWithBarrel {};

}  // namespace Tavrin::Application::Entities
