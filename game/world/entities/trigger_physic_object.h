#pragma once

#include "game/world/entities/physic_object.h"

namespace Tavrin::Application::Entities {

// A physics object racers pass through until one of them first touches it.
class TriggerPhysicObject : public PhysicObject {
  protected:
    TriggerPhysicObject() = default;
};

}  // namespace Tavrin::Application::Entities
