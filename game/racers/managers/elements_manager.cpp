/*
 * Empties the world of pooled and non-pooled elements before each reset, through a single PreReset
 * handler that StaticManager registers.
 */
#include "game/racers/managers/elements_manager.h"

#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "game/world/entities/element.h"

namespace Tavrin::Application::Managers {

namespace {

// Both calls are needed, since pooled elements and those made straight from prefabs are cleared by
// different managers.
void OnPreReset() {
    Tavrin::Managers::PoolsManager::ClearPools<Entities::Element>();
    Tavrin::Managers::PrefabsManager::ClearPrefabs<Entities::Element>();
}

// Built on the first call; later calls return the same object.
Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Managers.ElementsManager",
                                  {Subscriptions::On(Tavrin::Events::PreReset, &OnPreReset)});
    return handlers;
}

// Nothing but its handlers.
struct State {};
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void ElementsManager::EnsureInitialized() {
    Manager::Start(kManager);
}

}  // namespace Tavrin::Application::Managers
