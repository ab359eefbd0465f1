#pragma once

#include "framework/entities/node.h"

namespace Tavrin::Entities {

// Marks the UI canvas object, under which every presentation is placed.
class Canvas : public Node {};

}  // namespace Tavrin::Entities
