#pragma once

#include "game/world/entities/trigger.h"

namespace Tavrin::Application::Entities {

// Changes the player's vehicle on entry.
class ChangeMechanicTrigger : public Trigger {};

}  // namespace Tavrin::Application::Entities
