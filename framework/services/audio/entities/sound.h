#pragma once

#include "framework/entities/i_poolable.h"
#include "framework/services/audio/entities/node.h"

namespace Tavrin::Audio::Entities {

// The nodes Sound.Play takes for 2D references; twenty are made up front.
class Sound : public Node, public Tavrin::Entities::IPoolable {
  public:
    int GetPoolStartElementsCount() const override { return 20; }
};

}  // namespace Tavrin::Audio::Entities
