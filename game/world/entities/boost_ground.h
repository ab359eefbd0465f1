#pragma once

#include "game/world/entities/boost.h"

namespace Tavrin::Application::Entities {

// A pad on the ground that boosts.
class BoostGround : public Boost {
  protected:
    BoostGround() = default;
};

}  // namespace Tavrin::Application::Entities
