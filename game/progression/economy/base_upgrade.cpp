#include "game/progression/economy/base_upgrade.h"

#include "framework/managers/storage_manager.h"
#include "game/events.h"

namespace Tavrin::Application::Managers {

using Tavrin::Managers::StorageManager;

void BaseUpgrade::Save() {
    StorageManager::SetInt(currentLevelKey(), currentLevel);
}

void BaseUpgrade::Load() {
    currentLevel = StorageManager::GetInt(currentLevelKey(), 1);
}

void BaseUpgrade::Upgrade() {
    currentLevel += 1;
    Save();
    StorageManager::Save();
    Events::UpgradeUpgraded.Call(this);
}

std::string BaseUpgrade::currentLevelKey() const {
    std::string key(qualifiedName());
    key += "currentLevel";
    return key;
}

}  // namespace Tavrin::Application::Managers
