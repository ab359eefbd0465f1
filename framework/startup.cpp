#include "framework/startup.h"

#include "framework/core/director.h"
#include "framework/core/initialization_table.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/managers/tweens_manager.h"
#include "framework/services/registration.h"

namespace Tavrin {

void RegisterFrameworkStartup() {
    Directors::Director::RegisterLoadPhase();
    RegisterServiceStartup();
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.StorageManager", &Managers::StorageManager::EnsureInitialized});
    Managers::SettingsManager::RegisterLoadPhase();
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.SettingsManager", &Managers::SettingsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.PoolsManager", &Managers::PoolsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.TweensManager", &Managers::TweensManager::EnsureInitialized});
}

}  // namespace Tavrin
