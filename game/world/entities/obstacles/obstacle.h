#pragma once

#include "game/world/entities/contacts/interactable.h"

namespace Tavrin::Application::Entities {

// A plain obstacle: it has no behaviour beyond the interactable's.
class Obstacle : public Interactable {};

}  // namespace Tavrin::Application::Entities
