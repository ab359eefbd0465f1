/*
 * Base type for balloons, which only derived classes can construct.
 */
#pragma once

#include "game/world/entities/blowable.h"

namespace Tavrin::Application::Entities {

// A balloon.
class AerostatSimple : public Blowable {
  protected:
    AerostatSimple() = default;
};

}  // namespace Tavrin::Application::Entities
