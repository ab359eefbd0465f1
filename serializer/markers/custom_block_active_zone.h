#pragma once

#include "engine/core/component.h"

namespace Tavrin::Serialization {

// Marks the object whose trigger collider is a block's active zone: the racers' height range and
// the block's end along z. No behaviour: it starts disabled and a stored block applies its own
// enabled value afterwards.
class CustomBlockActiveZone : public engine::Component {
  public:
    CustomBlockActiveZone() { SetEnabled(false); }
};

}  // namespace Tavrin::Serialization
