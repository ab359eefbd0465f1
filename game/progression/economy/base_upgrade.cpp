#include "game/progression/economy/base_upgrade.h"

#include <algorithm>

#include "framework/managers/storage_manager.h"
#include "game/events.h"

namespace Tavrin::Application::Managers {

using Tavrin::Managers::StorageManager;

void BaseUpgrade::Save() {
    StorageManager::SetInt(currentLevelKey(), currentLevel);
}

void BaseUpgrade::Load() {
    currentLevel = std::max(1, StorageManager::GetInt(currentLevelKey(), 1));
}

void BaseUpgrade::Upgrade() {
    currentLevel = SaturatingAdd(currentLevel, 1);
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
