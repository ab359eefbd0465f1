#include "framework/entities/i_pool.h"

#include <vector>

namespace Tavrin::Entities {
namespace {

// Each live pool's slot; a slot's generation moves on when its pool goes, then the slot is reused.
struct Slots {
    std::vector<IPool*> pools;
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> free;
};

Slots& S() {
    // Never destroyed: pools in static storage may outlive any other static.
    static Slots* slots = new Slots;
    return *slots;
}

}  // namespace

IPool* PoolRef::Resolve() const {
    const Slots& s = S();
    if (generation_ == 0 || index_ >= s.generations.size() || s.generations[index_] != generation_)
        return nullptr;
    return s.pools[index_];
}

IPool::IPool() {
    Slots& s = S();
    std::uint32_t index = 0;
    if (s.free.empty()) {
        index = static_cast<std::uint32_t>(s.pools.size());
        s.pools.push_back(this);
        s.generations.push_back(1);
    } else {
        index = s.free.back();
        s.free.pop_back();
        s.pools[index] = this;
    }
    ref_ = PoolRef(index, s.generations[index]);
}

IPool::~IPool() {
    Slots& s = S();
    const std::uint32_t next = s.generations[ref_.index_] + 1;
    s.generations[ref_.index_] = next == 0 ? 1 : next;
    s.pools[ref_.index_] = nullptr;
    s.free.push_back(ref_.index_);
}

}  // namespace Tavrin::Entities
