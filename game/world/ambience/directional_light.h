#pragma once

#include "game/world/entities/entity.h"

namespace Tavrin::Application::Entities {

// Marks the scene's sun: the object of a directional light, with no behaviour of its own.
class DirectionalLight : public Entity {};

}  // namespace Tavrin::Application::Entities
