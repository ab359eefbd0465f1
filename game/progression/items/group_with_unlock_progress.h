#pragma once

#include <string>
#include <type_traits>

#include "framework/core/exception.h"
#include "game/progression/items/items_group.h"

namespace Tavrin::Application::Items {

// A group whose items are earned by progress, one target at a time. The target is a locked item,
// persisted under "unlockedItemIndex" + groupName; -1 means none.
template <class T>
class GroupWithUnlockProgress : public ItemsGroup<T> {
    static_assert(std::is_base_of_v<ItemWithUnlockProgress, T>, "an unlock group holds progress items");
    using Base = ItemsGroup<T>;

  public:
    // Rewarded-ad placement of this group's unlock offer.
    std::string unlockIncentivizedTag;

    void Load() override {
        Base::Load();
        for (const T& item : this->items) {
            // A reversed range would leave AddProgress without a value to clamp into.
            if (!(item.startProgress <= item.endProgress))
                throw Exception("Item group " + this->path() + ": item " + std::to_string(item.index) + " (" +
                                item.name + ") has startProgress above endProgress.");
        }
        currentUnlockedItemIndex = ::Tavrin::Managers::StorageManager::GetInt(targetKey(), -1);
        // A target is a locked item of the list; a list that lost items or gained owned ones since
        // the save gets a new one.
        if (currentUnlockedItemIndex >= static_cast<int>(this->items.size()) ||
            (currentUnlockedItemIndex >= 0 && this->items[currentUnlockedItemIndex].IsUnlocked()))
            currentUnlockedItemIndex = -1;
        if (currentUnlockedItemIndex < 0) FindNextUnlockItem();
    }

    void Save() override {
        Base::Save();
        ::Tavrin::Managers::StorageManager::SetInt(targetKey(), currentUnlockedItemIndex);
        ::Tavrin::Managers::StorageManager::Save();
    }

    // The first locked item after the current target, else the first locked one (rejected items
    // come round again), else none; then saves.
    void FindNextUnlockItem() {
        int first = -1;
        int next = -1;
        for (const T& item : this->items) {
            if (item.IsUnlocked()) continue;
            if (first < 0) first = item.index;
            if (item.index > currentUnlockedItemIndex) {
                next = item.index;
                break;
            }
        }
        currentUnlockedItemIndex = next >= 0 ? next : first;
        this->Save();
    }

    bool IsUnlockInProgress() const { return currentUnlockedItemIndex >= 0; }
    bool IsUnlockProgressStarted() const {
        return IsUnlockInProgress() && target().GetCurrentUnlockProgress() > 0.f;
    }
    bool IsCurrentUnlockAvailable() const { return IsUnlockInProgress() && target().IsUnlockAvailable(); }
    bool IsItemUnlockAvailable(int itemIndex) { return this->GetItem(itemIndex).IsUnlockAvailable(); }

    int GetCurrentUnlockedSkinIndex() const { return currentUnlockedItemIndex; }
    // Null when there is no target.
    T* GetCurrentUnlockedItem() {
        return IsUnlockInProgress() ? &this->items[currentUnlockedItemIndex] : nullptr;
    }
    // The caller makes sure there is a target.
    float GetCurrentUnlockProgress() const { return target().GetCurrentUnlockProgress(); }
    float GetPreviousUnlockProgress() const { return target().GetPreviousUnlockProgress(); }

    void AddProgressToCurrent(float progress) {
        if (IsUnlockInProgress()) this->items[currentUnlockedItemIndex].AddProgress(progress);
    }
    void AddProgressToItem(int itemIndex, float progress) { this->GetItem(itemIndex).AddProgress(progress); }
    void RewindProgressOfCurrent() { RewindProgressOfItem(currentUnlockedItemIndex); }
    void RewindProgressOfItem(int itemIndex) {
        if (IsUnlockInProgress()) this->GetItem(itemIndex).RewindProgress();
    }
    void ResetProgressOfCurrent() { ResetProgressOfItem(currentUnlockedItemIndex); }
    void ResetProgressOfItem(int itemIndex) { this->GetItem(itemIndex).ResetProgress(); }

    void UnlockCurrentUnlockedItem(bool autoSelect) {
        T& item = RequireTarget();
        Base::UnlockItem(item);
        if (autoSelect) Base::SelectItem(item);
        FindNextUnlockItem();
    }
    // The target stays locked with progress 0 and the search moves on.
    void RejectCurrentUnlockedItem() {
        Base::RejectItem(RequireTarget());
        ResetProgressOfCurrent();
        FindNextUnlockItem();
    }

    std::string targetKey() const { return "unlockedItemIndex" + this->groupName; }

    template <class G>
    static std::vector<engine::data::Field<G>> UnlockGroupFields() {
        std::vector<engine::data::Field<G>> fields = Base::template GroupFields<G>();
        fields.emplace_back("unlockIncentivizedTag", &G::unlockIncentivizedTag);
        return fields;
    }

  protected:
    const T& target() const {
        if (!IsUnlockInProgress())
            throw Exception("Item group " + this->groupName + " has no unlock target.");
        return this->items[currentUnlockedItemIndex];
    }
    T& RequireTarget() { return const_cast<T&>(target()); }

    int currentUnlockedItemIndex = -1;
};

}  // namespace Tavrin::Application::Items
