#pragma once

#include "game/world/entities/blowable.h"

namespace Tavrin::Application::Entities {

// A mine: it kicks the racer up.
class Mine : public Blowable {
  protected:
    Mine() = default;
};

}  // namespace Tavrin::Application::Entities
