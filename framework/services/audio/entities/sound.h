#pragma once

#include "framework/entities/i_poolable.h"
#include "framework/services/audio/entities/node.h"

namespace Tavrin::Audio::Entities {

// The nodes Sound.Play takes for 2D references, made up front: two at once for each racer of a
// full field of 21, so a race's busiest moment (every bot starting to run) builds none.
class Sound : public Node, public Tavrin::Entities::IPoolable {
  public:
    int GetPoolStartElementsCount() const override { return 42; }
};

}  // namespace Tavrin::Audio::Entities
