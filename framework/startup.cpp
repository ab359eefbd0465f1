#include "framework/startup.h"

#include "framework/core/director.h"
#include "framework/core/initialization_table.h"
#include "framework/managers/storage_manager.h"

namespace Tavrin {

void RegisterFrameworkStartup() {
    Directors::Director::RegisterLoadPhase();
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.StorageManager", &Managers::StorageManager::EnsureInitialized});
}

}  // namespace Tavrin
