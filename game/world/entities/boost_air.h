#pragma once

#include "game/world/entities/boost.h"

namespace Tavrin::Application::Entities {

// A ring in the air that boosts.
class BoostAir : public Boost {
  protected:
    BoostAir() = default;
};

}  // namespace Tavrin::Application::Entities
