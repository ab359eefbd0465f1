#include "framework/startup.h"

#include "framework/core/director.h"
#include "framework/core/initialization_table.h"
#include "framework/entities/node.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/managers/resource_caches.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/managers/tweens_manager.h"
#include "framework/services/registration.h"
#include "framework/templates/component_types.h"

namespace Tavrin {

void RegisterFrameworkStartup() {
    Directors::Director::RegisterLoadPhase();
    RegisterServiceStartup();
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.StorageManager", &Managers::StorageManager::EnsureInitialized});
    Managers::SettingsManager::RegisterLoadPhase();
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.SettingsManager", &Managers::SettingsManager::EnsureInitialized});
    Templates::ComponentTypes::Register<Entities::Node>("Tavrin.Entities.Node");
    Managers::PrefabsManager::RegisterLoadPhase();
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.MaterialsManager", &Managers::MaterialsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.MeshesManager", &Managers::MeshesManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.PoolsManager", &Managers::PoolsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.PrefabsManager", &Managers::PrefabsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.SpritesManager", &Managers::SpritesManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.TweensManager", &Managers::TweensManager::EnsureInitialized});
}

}  // namespace Tavrin
