#pragma once

namespace Tavrin::Entities {

// What a pooled entity knows of the pool that handed it out: how to go back. The pools sit a layer
// above the entities they hand out.
class IPool {
  public:
    // Takes the element of that slot back.
    virtual void Dispose(int slot) = 0;

  protected:
    ~IPool() = default;
};

}  // namespace Tavrin::Entities
