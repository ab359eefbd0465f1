#pragma once

#include <cstdint>

namespace Tavrin::Entities {

class IPool;

// Names the pool that handed an entity out. Once that pool is gone the handle is stale and
// resolves to nothing, so an entity that outlives its pool never reaches into it.
class PoolRef {
  public:
    PoolRef() = default;

    // The pool, or null for the null handle and a pool that is gone.
    IPool* Resolve() const;

    friend bool operator==(PoolRef, PoolRef) = default;

  private:
    friend class IPool;
    PoolRef(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 is the null handle
};

// What a pooled entity knows of the pool that handed it out: how to go back. The pools sit a layer
// above the entities they hand out.
class IPool {
  public:
    // Takes the element of that slot back.
    virtual void Dispose(int slot) = 0;
    // This pool's handle for the entities it hands out.
    PoolRef ref() const { return ref_; }

    IPool(const IPool&) = delete;
    IPool& operator=(const IPool&) = delete;

  protected:
    IPool();
    ~IPool();

  private:
    PoolRef ref_;
};

}  // namespace Tavrin::Entities
