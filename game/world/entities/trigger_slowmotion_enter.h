#pragma once

#include "game/world/entities/trigger.h"

namespace Tavrin::Application::Entities {

// Starts the slow motion when the player enters.
class TriggerSlowmotionEnter : public Trigger {};

}  // namespace Tavrin::Application::Entities
