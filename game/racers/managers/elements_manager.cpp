#include "game/racers/managers/elements_manager.h"

#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "game/world/entities/element.h"

namespace Tavrin::Application::Managers {

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.ElementsManager";

void OnPreReset() {
    Tavrin::Managers::PoolsManager::ClearPools<Entities::Element>();
    Tavrin::Managers::PrefabsManager::ClearPrefabs<Entities::Element>();
}

Subscriptions& Handlers() {
    static Subscriptions handlers(kName, {Subscriptions::On(Tavrin::Events::PreReset, &OnPreReset)});
    return handlers;
}

void ResetManager() {
    Handlers().Unsubscribe();
}

}  // namespace

void ElementsManager::EnsureInitialized() {
    if (Handlers().subscribed()) return;
    ResetRegistry::Register(kName, &ResetManager);
    Handlers().Subscribe();
}

}  // namespace Tavrin::Application::Managers
