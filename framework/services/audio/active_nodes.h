#pragma once

#include <vector>

#include "framework/managers/pools_manager.h"
#include "framework/pools/pool.h"

namespace Tavrin::Audio {

// Calls fn on every handed-out node of the pools of T and its subclasses. fn may send the node
// back to its pool: the walk goes backwards over the live list, so nothing is copied or skipped.
template <class T, class F>
void ForEachActive(F&& fn) {
    for (Pool* pool : Managers::PoolsManager::GetPools<T>()) {
        const std::vector<Tavrin::Entities::Node*>& active = pool->GetActiveElements();
        for (std::size_t i = active.size(); i-- > 0;) {
            if (i >= active.size()) continue;
            fn(static_cast<T&>(*active[i]));
        }
    }
}

}  // namespace Tavrin::Audio
