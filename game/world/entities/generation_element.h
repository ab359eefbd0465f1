#pragma once

#include "game/world/entities/element.h"

namespace Tavrin::Application::Entities {

// An element that is part of a level block.
class GenerationElement : public Element {};

}  // namespace Tavrin::Application::Entities
