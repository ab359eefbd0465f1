#pragma once

#include "game/world/entities/trigger.h"

namespace Tavrin::Application::Entities {

// Ends the slow motion when the player enters.
class TriggerSlowmotionExit : public Trigger {};

}  // namespace Tavrin::Application::Entities
