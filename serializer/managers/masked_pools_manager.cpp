#include "serializer/managers/masked_pools_manager.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "framework/core/static_manager.h"
#include "framework/pools/pool.h"
#include "serializer/managers/component_controllers_manager.h"
#include "serializer/serialization_config_manager.h"

namespace Tavrin::Managers {
namespace {

using Pools = std::map<std::string, std::unique_ptr<MaskedPool>, std::less<>>;

std::uint32_t& Generation() {
    static std::uint32_t generation = 0;
    return generation;
}

struct State {
    Pools pools;
    // The scene the bare objects live in: once it ends, they are gone with it.
    SceneWatch scene;
};

// Resets and ended scenes both count: either way the pools found before are gone.
void CountGeneration(State&) {
    ++Generation();
}
using Manager = StaticManager<State, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.Managers.MaskedPoolsManager",
                                       .reset = &CountGeneration};

Pools& PoolsByMask() {
    MaskedPoolsManager::EnsureInitialized();
    return Manager::state().pools;
}

}  // namespace

void MaskedPoolsManager::EnsureInitialized() {
    if (Manager::started() && Manager::state().scene.Ended()) Manager::Reset();
    if (Manager::started()) return;
    // The pools are built before this manager registers its reset, so the managers they start
    // are reset before it.
    ComponentControllersManager::EnsureInitialized();
    Pools pools;
    for (const Serialization::ComponentMaskData& data :
         Serialization::SerializationConfigManager::GetComponentsMasksData()) {
        if (pools.count(data.mask))
            throw Exception(std::string(Serialization::SerializationConfigManager::kPathToConfig) +
                            ": the mask " + data.mask + " is listed twice");
        pools.emplace(data.mask, std::make_unique<MaskedPool>(data.mask, data.startElementsCount));
    }
    Manager::Start(kManager, [&](State& state) {
        state.pools = std::move(pools);
        state.scene.Watch();
    });
}

MaskedPool* MaskedPoolsManager::Find(std::string_view mask) {
    Pools& pools = PoolsByMask();
    auto it = pools.find(mask);
    return it == pools.end() ? nullptr : it->second.get();
}

Serialization::ComponentsController& MaskedPoolsManager::Take(std::string_view mask) {
    if (MaskedPool* pool = Find(mask)) return pool->Take();
    throw NoPoolError(mask);
}

Exception MaskedPoolsManager::NoPoolError(std::string_view mask) {
    std::string message = "No pool found for mask with components:\n";
    for (const Serialization::ComponentType* type : Serialization::ComponentsMask(mask).GetContainedTypes())
        message += type->shortName + "\n";
    return Exception(message);
}

void MaskedPoolsManager::Put(Serialization::ComponentsController& controller) {
    // Every bare object comes from a pool, which it remembers: a lookup by its mask could only
    // find that pool again.
    if (!controller.pool())
        throw std::out_of_range("The given key '" + controller.keyMaskText() +
                                "' was not present in the dictionary.");
    controller.pool()->Put(controller);
}

void MaskedPoolsManager::Reset() {
    Manager::Reset();
}

std::uint32_t MaskedPoolsManager::generation() {
    return Generation();
}

}  // namespace Tavrin::Managers
