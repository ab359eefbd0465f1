#pragma once

#include "engine/core/component.h"

namespace Tavrin::Entities {

// Root of the entity chain: a script component on one scene object.
class Base : public engine::Component {};

}  // namespace Tavrin::Entities
