/*
 * Registers the item data assets and then the start-up entries of the item and skin-unlock
 * managers, each manager with a function that initializes it.
 */
#include "game/progression/items/startup.h"

#include "framework/core/initialization_table.h"
#include "game/progression/items/groups.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/items/skin_unlock_manager.h"

namespace Tavrin::Application::Progression {

void RegisterItemsStartup() {
    Items::RegisterDataAssets();
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.ItemsManager", &Managers::ItemsManager::EnsureInitialized});
    // This entry has a name but no start function, as has the SkinUnlockManager<T> one below.
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.ItemsManager.Data"});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.SkinUnlockManager", &Managers::SkinUnlockManager<>::EnsureInitialized});
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.SkinUnlockManager<T>"});
}

}  // namespace Tavrin::Application::Progression
