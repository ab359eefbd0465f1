#include "framework/managers/pools_manager.h"

#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <spdlog/spdlog.h>

#include "framework/core/exception.h"
#include "framework/core/reset_registry.h"
#include "framework/core/type_name.h"

namespace Tavrin::Managers {

using Entities::Node;

namespace {

struct State {
    bool initialized = false;
    std::vector<PoolTemplate> pending;
    std::vector<std::unique_ptr<Pool>> owned;
    std::vector<Pool*> pools;
    std::unordered_map<std::type_index, Pool*> poolsByTypes;
    std::unordered_map<std::type_index, std::vector<Pool*>> poolsCollectionsByTypes;
};

State& S() {
    static State state;
    return state;
}

// "Tavrin::Audio::Entities::Sound" as the game names classes: "Tavrin.Audio.Entities.Sound".
std::string DottedName(const std::type_info& type) {
    std::string name = TypeName(type);
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
        name.replace(at, 2, ".");
    return name;
}

void Build(PoolTemplate poolTemplate) {
    State& s = S();
    Node* reference = poolTemplate.reference;
    if (!reference) {
        reference = poolTemplate.create ? poolTemplate.create() : nullptr;
        if (!reference)
            throw Exception("Template of <b>" + poolTemplate.className +
                            "</b> made no instance for its pool");
        reference->Dispose(false);
    }
    const std::type_index type(typeid(*reference));
    if (s.poolsByTypes.contains(type)) {
        // One pool per class: a second template of the same class would be unreachable.
        spdlog::warn("Pool of type <b>{}</b> already exists; template skipped", poolTemplate.className);
        return;
    }
    auto pool = std::make_unique<Pool>(*reference, std::move(poolTemplate.create));
    s.pools.push_back(pool.get());
    s.poolsByTypes.emplace(type, pool.get());
    s.owned.push_back(std::move(pool));
    // Collections by class are filled on first use; a pool added later must join them too.
    s.poolsCollectionsByTypes.clear();
}

}  // namespace

void PoolsManager::RegisterTemplate(PoolTemplate poolTemplate) {
    ResetRegistry::Register("Tavrin.Managers.PoolsManager", &PoolsManager::ResetForTests);
    State& s = S();
    if (s.initialized)
        Build(std::move(poolTemplate));
    else
        s.pending.push_back(std::move(poolTemplate));
}

void PoolsManager::EnsureInitialized() {
    State& s = S();
    if (s.initialized) return;
    s.initialized = true;
    ResetRegistry::Register("Tavrin.Managers.PoolsManager", &PoolsManager::ResetForTests);
    std::vector<PoolTemplate> pending = std::move(s.pending);
    s.pending.clear();
    for (PoolTemplate& poolTemplate : pending) Build(std::move(poolTemplate));
}

Pool* PoolsManager::Find(std::type_index type) {
    EnsureInitialized();
    auto& map = S().poolsByTypes;
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second;
}

Pool& PoolsManager::GetPool(const std::type_info& type) {
    if (Pool* pool = Find(type)) return *pool;
    throw Exception("Pool of type <b>" + DottedName(type) + "</b> is not found.");
}

Pool& PoolsManager::GetPoolByIndex(std::type_index type) {
    if (Pool* pool = Find(type)) return *pool;
    throw Exception("Pool of type <b>" + std::string(type.name()) + "</b> is not found.");
}

Pool& PoolsManager::FindOrMissingKey(const std::type_info& type) {
    if (Pool* pool = Find(type)) return *pool;
    throw std::out_of_range("The given key '" + DottedName(type) + "' was not present in the dictionary.");
}

Node& PoolsManager::CreateElement(const std::type_info& type, const PoolPreCreate& preCreate) {
    return GetPool(type).Create(preCreate);
}

Node& PoolsManager::CreateElementWithoutEvents(const std::type_info& type) {
    return GetPool(type).CreateWithoutEvents();
}

const std::vector<Pool*>& PoolsManager::PoolsOf(std::type_index type, IsA isA) {
    EnsureInitialized();
    State& s = S();
    auto it = s.poolsCollectionsByTypes.find(type);
    if (it != s.poolsCollectionsByTypes.end()) return it->second;
    std::vector<Pool*> matching;
    for (Pool* pool : s.pools)
        if (isA(pool->GetReference())) matching.push_back(pool);
    return s.poolsCollectionsByTypes.emplace(type, std::move(matching)).first->second;
}

const std::vector<Pool*>& PoolsManager::GetAllPools() {
    EnsureInitialized();
    return S().pools;
}

void PoolsManager::ResetForTests() {
    S() = State{};
}

}  // namespace Tavrin::Managers
