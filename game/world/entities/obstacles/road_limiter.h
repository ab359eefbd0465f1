#pragma once

#include "game/world/entities/triggers/trigger_physic_object.h"

namespace Tavrin::Application::Entities {

// A barrier at the edge of the track.
class RoadLimiter : public TriggerPhysicObject {};

}  // namespace Tavrin::Application::Entities
