#pragma once

#include "engine/core/handle.h"

namespace Tavrin::Entities {

class IPool;
class Node;

// Names the pool that handed an entity out. Once that pool is gone the handle is stale and
// resolves to nothing, so an entity that outlives its pool never reaches into it.
using PoolRef = engine::Handle<IPool>;

// What a pooled entity knows of the pool that handed it out: how to go back. The pools sit a layer
// above the entities they hand out.
class IPool {
  public:
    // Takes the element of that slot back.
    virtual void Dispose(int slot) = 0;
    // The element is being destroyed: the pool drops it from its slots and lists, handed out or
    // not, and never reaches it again. Called from the entity's destructor, so it must not call
    // into the element.
    virtual void Forget(Node& element) = 0;
    // This pool's handle for the entities it hands out.
    PoolRef ref() const { return owner_.handle(); }

    IPool(const IPool&) = delete;
    IPool& operator=(const IPool&) = delete;

  protected:
    IPool() = default;
    ~IPool() = default;

  private:
    engine::HandleOwner<IPool> owner_{this};
};

}  // namespace Tavrin::Entities
