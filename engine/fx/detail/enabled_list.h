#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::fx::detail {

// The enabled components of one kind, for the per-frame hooks. Each member keeps its slot, so
// leaving is O(1); order is not kept.
template <class T>
class EnabledList {
  public:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items().size());
        items().push_back(item);
    }
    // Every member counts itself from construction to destruction and the list keeps room for all
    // of them, so enabling one (an effect's first play) never allocates.
    static void Made() {
        const std::size_t made = ++count();
        auto& list = items();
        if (list.capacity() < made) list.reserve(std::max(made, 2 * list.capacity()));
    }
    static void Unmade() { --count(); }
    static void Remove(int& slot, int T::*slotMember) {
        if (slot < 0) return;
        auto& list = items();
        list[std::size_t(slot)] = list.back();
        list[std::size_t(slot)]->*slotMember = slot;
        list.pop_back();
        slot = -1;
    }

  private:
    static std::size_t& count() {
        static std::size_t made = 0;
        return made;
    }
};

}  // namespace engine::fx::detail
