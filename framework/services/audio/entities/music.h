#pragma once

#include "framework/entities/i_poolable.h"
#include "framework/services/audio/entities/node.h"

namespace Tavrin::Audio::Entities {

// The nodes Music.Play takes; five are made up front.
class Music : public Node, public Tavrin::Entities::IPoolable {
  public:
    int GetPoolStartElementsCount() const override { return 5; }
};

}  // namespace Tavrin::Audio::Entities
