#pragma once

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
    static void Remove(int& slot, int T::*slotMember) {
        if (slot < 0) return;
        auto& list = items();
        list[std::size_t(slot)] = list.back();
        list[std::size_t(slot)]->*slotMember = slot;
        list.pop_back();
        slot = -1;
    }
};

}  // namespace engine::fx::detail
