#pragma once

#include "game/world/entities/triggers/trigger_physic_object.h"

namespace Tavrin::Application::Entities {

// A box on the track.
class Box : public TriggerPhysicObject {};

}  // namespace Tavrin::Application::Entities
