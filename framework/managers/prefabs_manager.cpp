/*
 * Turns object templates from the asset store into live entities and keeps lifetime references to
 * the ones it made. Templates are found by entity class under one root folder. An instance is
 * built, renamed, created and subscribed before it joins the registry, and DestroyElement undoes
 * this in turn. The same templates also feed PoolsManager, as factories that run later and whose
 * products never enter this registry.
 */
#include "framework/managers/prefabs_manager.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/core/load_phases.h"
#include "engine/core/scene_object.h"
#include "framework/core/exception.h"
#include "framework/core/static_manager.h"
#include "framework/entities/ref.h"
#include "framework/managers/pools_manager.h"
#include "framework/templates/component_types.h"

namespace Tavrin::Managers {
namespace {

// The instances are scene objects of their world: the reset forgets them, the world destroys them,
// and so may anyone else, so they are held by reference and read afresh.
struct State {
    // In creation order, since new ones are only appended; an entry whose entity has died stays
    // until instances() prunes it.
    std::vector<Entities::LifetimeRef<Entities::Node>> instances;
    // What instances() last answered.
    std::vector<Entities::Node*> live;
};
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.name = "Tavrin.Managers.PrefabsManager"};

std::vector<Entities::LifetimeRef<Entities::Node>>& Instances() {
    return Manager::state().instances;
}

// An empty path gives "Prefabs" without a trailing slash, and "Balls" gives "Prefabs/Balls".
std::string Under(std::string_view path) {
    std::string folder(PrefabsManager::prefabsPath);
    if (!path.empty()) {
        folder.push_back('/');
        folder.append(path);
    }
    return folder;
}

}  // namespace

std::vector<PrefabsManager::TemplatePtr> PrefabsManager::GetPrefabs(
    std::type_index type, const std::vector<std::string_view>& paths) {
    std::vector<TemplatePtr> result;
    auto& store = engine::assets::AssetStore::Main();
    // Each path is loaded on its own and nothing removes repeats, so overlapping paths such as ""
    // and "Balls" list a template under Balls twice.
    for (std::string_view path : paths)
        for (const auto& prefab : store.LoadAll<Templates::Template>(Under(path)))
            if (Templates::ComponentTypes::IsA(prefab->EntityClass(), type)) result.push_back(prefab);
    return result;
}

PrefabsManager::TemplatePtr PrefabsManager::Load(std::string_view path) {
    return engine::assets::AssetStore::Main().Load<Templates::Template>(Under(path));
}

Entities::Node& PrefabsManager::InstantiateNode(const Templates::Template& prefab, std::type_index type,
                                                std::string_view typeName) {
    if (!Templates::ComponentTypes::IsA(prefab.EntityClass(), type))
        throw Exception("Template <b>" + prefab.source() + "</b> is not a <b>" + std::string(typeName) +
                        "</b>.");
    engine::SceneObject* root = prefab.Build();
    std::string name = root->name();
    // Searching from the start each time strips every marker, even one formed by an erase:
    // "Ball(Clone)(Clone)" becomes "Ball". The 7 is the length of "(Clone)".
    for (auto at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)"))
        name.erase(at, 7);
    root->SetName(std::move(name));
    auto* node = root->GetComponent<Entities::Node>();
    node->Create(true);
    node->Subscribe();
    node->HideInHierarchy();
    // EnsureInitialized does nothing here, so the reset is registered along with the first
    // instance; later instances repeat the call.
    Manager::RegisterReset(kManager);
    Instances().emplace_back(*node);
    return *node;
}

void PrefabsManager::DestroyElement(Entities::Node& element) {
    element.Unsubscribe();
    element.Dispose();
    // Forgotten before the object is destroyed, while the address still identifies a live entity.
    // An element that was never registered matches nothing here and is destroyed all the same.
    std::erase_if(Instances(), [&](const auto& instance) { return instance == &element; });
    engine::SceneObject::Destroy(&element.object());
}

void PrefabsManager::ClearPrefabs(IsA isA) {
    // Over a copy, each resolved when its turn comes: disposing one may destroy another.
    const std::vector<Entities::LifetimeRef<Entities::Node>> copy = Instances();
    // DestroyElement erases from the registry, which would invalidate a loop running over the
    // registry itself.
    for (const auto& instance : copy)
        if (Entities::Node* node = instance.Get(); node && isA(*node)) DestroyElement(*node);
}

// The returned list is refilled by each call, so a caller must not hold on to it across another
// call, nor keep its raw pointers past the destruction of an entity.
const std::vector<Entities::Node*>& PrefabsManager::instances() {
    State& s = Manager::state();
    std::erase_if(s.instances, [](const auto& instance) { return instance == nullptr; });
    s.live.clear();
    for (const auto& instance : s.instances) s.live.push_back(instance.Get());
    return s.live;
}

void PrefabsManager::RegisterPoolTemplates() {
    for (const TemplatePtr& prefab : GetPrefabs<Entities::Node>()) {
        const Templates::ComponentTypes::Entry* entry =
            Templates::ComponentTypes::Find(prefab->EntityClass());
        // A class whose pool is registered already keeps that one.
        if (!entry->poolable || PoolsManager::IsRegistered(entry->fullName)) continue;
        // The factory holds its own shared pointer, so the template lives as long as the
        // registration. No reference is given, so the pool makes one instance through the factory
        // to stand in for it. Registration takes effect at once, so of two templates of the same
        // class the first wins and the second is skipped above.
        PoolsManager::RegisterTemplate({entry->fullName, [prefab] {
                                            engine::SceneObject* root = prefab->Build();
                                            return root->GetComponent<Entities::Node>();
                                        }});
    }
}

void PrefabsManager::RegisterLoadPhase() {
    engine::LoadPhases::Register(engine::LoadPhase::AfterFirstScene, "PrefabsManager",
                                 &RegisterPoolTemplates);
}

}  // namespace Tavrin::Managers
