#pragma once

#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"

namespace Tavrin::Application::Entities {

// One row of the daily grid.
class DailyRewardsGroup : public Tavrin::Entities::Node, public Tavrin::Entities::IPoolable {
  public:
    int GetPoolStartElementsCount() const override { return 4; }
};

}  // namespace Tavrin::Application::Entities
