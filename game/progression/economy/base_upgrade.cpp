/*
 * Keeps an upgrade's level in storage and raises it, free through Upgrade or for coins through
 * Purchase, which ends in that same Upgrade. The new level is stored before UpgradeUpgraded is
 * raised.
 */
#include "game/progression/economy/base_upgrade.h"

#include <algorithm>

#include "framework/managers/storage_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression_events.h"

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
    ProgressionEvents::UpgradeUpgraded.Call(this);
}

bool BaseUpgrade::Purchase() {
    const int cost = GetCurrentUpgradeCost();
    if (CurrencyManager::Get() < cost) return false;
    // Has to open before the first of the two flushes below, the one in CurrencyManager::Save and
    // the one inside Upgrade.
    StorageManager::Transaction purchase;
    CurrencyManager::Remove(cost);
    CurrencyManager::Save();
    Upgrade();
    return true;
}

std::string BaseUpgrade::currentLevelKey() const {
    std::string key(qualifiedName());
    key += "currentLevel";
    return key;
}

}  // namespace Tavrin::Application::Managers
