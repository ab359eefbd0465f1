#pragma once

#include "game/world/entities/entity.h"

namespace Tavrin::Application::Entities {

// An entity the element cleanup returns to its pool before every reset: racers, labels, particles,
// the background and everything laid with a block.
class Element : public Entity {};

}  // namespace Tavrin::Application::Entities
