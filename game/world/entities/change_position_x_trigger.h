#pragma once

#include "game/world/entities/trigger.h"

namespace Tavrin::Application::Entities {

// Moves the player sideways on entry.
class ChangePositionXTrigger : public Trigger {};

}  // namespace Tavrin::Application::Entities
