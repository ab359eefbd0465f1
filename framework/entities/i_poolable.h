#pragma once

namespace Tavrin::Entities {

// Marks an entity class whose template gets a pool: such entities are handed out and taken back
// instead of being made and destroyed while the game runs.
class IPoolable {
  public:
    virtual ~IPoolable() = default;
};

}  // namespace Tavrin::Entities
