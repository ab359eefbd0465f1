#pragma once

#include "framework/entities/node.h"

namespace Tavrin::Application::Entities {

class Character;
class Player;

// The root of the game's own entities.
class Entity : public Tavrin::Entities::Node {};

}  // namespace Tavrin::Application::Entities
