#include "game/racers/managers/elements_manager.h"

#include "framework/core/events.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "game/world/entities/element.h"

namespace Tavrin::Application::Managers {

namespace {

bool initialized = false;

void OnPreReset() {
    Tavrin::Managers::PoolsManager::ClearPools<Entities::Element>();
    Tavrin::Managers::PrefabsManager::ClearPrefabs<Entities::Element>();
}

}  // namespace

void ElementsManager::EnsureInitialized() {
    if (initialized) return;
    initialized = true;
    Tavrin::Events::PreReset += &OnPreReset;
}

void ElementsManager::ResetForTests() {
    if (initialized) Tavrin::Events::PreReset -= &OnPreReset;
    initialized = false;
}

}  // namespace Tavrin::Application::Managers
