#include "framework/managers/pools_manager.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <spdlog/spdlog.h>

#include "framework/core/exception.h"
#include "framework/core/static_manager.h"
#include "framework/core/type_name.h"

namespace Tavrin::Managers {

using Entities::Node;

namespace {

struct State {
    // The pools are built in the current scene: false again once it ends, with the registrations kept.
    bool built = false;
    // Every registration, so the pools can be built again in a later scene.
    std::vector<PoolTemplate> templates;
    std::vector<PoolTemplate> pending;
    std::vector<std::unique_ptr<Pool>> owned;
    std::vector<Pool*> pools;
    std::unordered_map<std::type_index, Pool*> poolsByTypes;
    std::unordered_map<std::type_index, std::vector<Pool*>> poolsCollectionsByTypes;
    // The scene the pools' elements live in.
    SceneWatch scene;
};

std::uint32_t& Generation() {
    static std::uint32_t generation = 0;
    return generation;
}

// The pools of a scene that has ended, without their elements: the same registrations, built again
// at the next use in the scene then current. A reference given with a registration died with the
// scene; the template's factory stands in for it, and one without a factory is gone.
State AfterSceneEnded(State&& ended) {
    State next;
    for (PoolTemplate& poolTemplate : ended.templates) {
        if (!poolTemplate.create) continue;
        poolTemplate.reference = nullptr;
        next.templates.push_back(poolTemplate);
        next.pending.push_back(std::move(poolTemplate));
    }
    return next;
}

// Resets and ended scenes both count: either way the pools found before are gone.
void CountGeneration(State&) {
    ++Generation();
}
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.name = "Tavrin.Managers.PoolsManager", .reset = &CountGeneration};

State& S() {
    State& state = Manager::state();
    if (state.scene.Ended()) {
        state = AfterSceneEnded(std::move(state));
        ++Generation();
    }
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
    Manager::RegisterReset(kManager);
    State& s = S();
    s.templates.push_back(poolTemplate);
    if (s.built)
        Build(std::move(poolTemplate));
    else
        s.pending.push_back(std::move(poolTemplate));
}

bool PoolsManager::IsRegistered(std::string_view className) {
    const std::vector<PoolTemplate>& templates = S().templates;
    return std::any_of(templates.begin(), templates.end(),
                       [&](const PoolTemplate& t) { return t.className == className; });
}

void PoolsManager::EnsureInitialized() {
    State& s = S();
    if (s.built) return;
    s.built = true;
    s.scene.Watch();
    Manager::RegisterReset(kManager);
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

Node& PoolsManager::CreateElement(const std::type_info& type, PoolPreCreate preCreate) {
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

void PoolsManager::Reset() {
    Manager::Reset();
}

std::uint32_t PoolsManager::generation() {
    return Generation();
}

}  // namespace Tavrin::Managers
