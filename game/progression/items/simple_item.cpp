/*
 * Keeps each item's lock state and unlock progress in storage under keys built from its group name
 * and list index. The group must therefore assign both before it calls Load or Save.
 */
#include "game/progression/items/simple_item.h"

#include <algorithm>
#include <limits>

#include "framework/managers/storage_manager.h"

namespace Tavrin::Application::Items {

using Tavrin::Managers::StorageManager;

// The index is part of the key, so reordering the authored list or renaming the group attaches
// saved states to other items or loses them.
std::string SimpleItem::stateKey() const {
    return std::string(stateStorageKey) + groupName + std::to_string(index);
}

void SimpleItem::Save() {
    StorageManager::SetInt(stateKey(), static_cast<int>(state));
}

void SimpleItem::Load(int defaultCount) {
    state = index < defaultCount ? ItemState::Unlocked
                                 : static_cast<ItemState>(StorageManager::GetInt(stateKey(), 0));
}

void SimpleItem::UnlockItem() {
    state = ItemState::Unlocked;
}

std::string ItemWithUnlockProgress::currentUnlockProgressStorageKey() const {
    return "unlockProgress" + groupName + std::to_string(index);
}

void ItemWithUnlockProgress::Save() {
    SimpleItem::Save();
    SaveProgress();
}

void ItemWithUnlockProgress::Load(int defaultCount) {
    SimpleItem::Load(defaultCount);
    currentUnlockProgress = StorageManager::GetFloat(currentUnlockProgressStorageKey(), startProgress);
    previousUnlockProgress = currentUnlockProgress;
}

void ItemWithUnlockProgress::SaveProgress() {
    StorageManager::SetFloat(currentUnlockProgressStorageKey(), currentUnlockProgress);
}

void ItemWithUnlockProgress::AddProgress(float progressToAdd) {
    previousUnlockProgress = currentUnlockProgress;
    // From 0.9, adding 0.3 with an end of 1 stores 1 and leaves previous at 0.9. The start must
    // not exceed the end.
    currentUnlockProgress = std::clamp(currentUnlockProgress + progressToAdd, startProgress, endProgress);
    SaveProgress();
}

void ItemWithUnlockProgress::RewindProgress() {
    previousUnlockProgress = currentUnlockProgress;
}

void ItemWithUnlockProgress::ResetProgress() {
    currentUnlockProgress = 0.f;
    previousUnlockProgress = 0.f;
    SaveProgress();
}

// With an end of 1 the tiny subtraction rounds back to 1; the clamp in AddProgress reaches that
// value exactly.
bool ItemWithUnlockProgress::IsUnlockAvailable() const {
    return currentUnlockProgress >= endProgress - std::numeric_limits<float>::denorm_min();
}

}  // namespace Tavrin::Application::Items
