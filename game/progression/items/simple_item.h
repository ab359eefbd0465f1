#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/field_table.h"
#include "game/progression/items/item_state.h"

namespace Tavrin::Application::Items {

// One entry of an item group's list. The group sets `index` and `groupName` when it loads, which
// is what the item's storage keys are made of: "ItemState_" + groupName + index, no separator.
class SimpleItem {
  public:
    static constexpr std::string_view stateStorageKey = "ItemState_";

    virtual ~SimpleItem() = default;

    ItemState state = ItemState::Locked;
    int index = 0;
    std::string name;
    std::string groupName;

    // Writes the lock state (no flush).
    virtual void Save();
    // Items below defaultCount are always owned; the others read their stored state.
    virtual void Load(int defaultCount);
    // Owned from now on; nothing saved, no event.
    virtual void UnlockItem();

    bool IsUnlocked() const { return state == ItemState::Unlocked; }
    std::string stateKey() const;

    // The authored fields every item kind shares, for the kinds' own tables.
    template <class T>
    static std::vector<engine::data::Field<T>> SimpleFields() {
        return {{"name", &T::name}};
    }

  protected:
    SimpleItem() = default;
    SimpleItem(const SimpleItem&) = default;
    SimpleItem& operator=(const SimpleItem&) = default;
};

// An item the player earns bit by bit: its progress runs from startProgress to endProgress and is
// stored under "unlockProgress" + groupName + index.
class ItemWithUnlockProgress : public SimpleItem {
  public:
    float startProgress = 0.f;
    float endProgress = 1.f;
    float currentUnlockProgress = 0.f;
    // Where the unlock bar animates from; never stored.
    float previousUnlockProgress = 0.f;

    // Also writes the progress.
    void Save() override;
    // Also reads the progress (startProgress when none is stored) into current and previous.
    void Load(int defaultCount) override;

    // Writes the current progress (no flush).
    virtual void SaveProgress();
    // Clamps to [startProgress, endProgress]; previous keeps the value before.
    virtual void AddProgress(float progressToAdd);
    // The bar has caught up: previous = current.
    virtual void RewindProgress();
    // Both to 0 (not startProgress), written.
    virtual void ResetProgress();

    float GetCurrentUnlockProgress() const { return currentUnlockProgress; }
    float GetPreviousUnlockProgress() const { return previousUnlockProgress; }
    bool IsUnlockAvailable() const;
    std::string currentUnlockProgressStorageKey() const;

    template <class T>
    static std::vector<engine::data::Field<T>> ProgressFields() {
        std::vector<engine::data::Field<T>> fields = SimpleFields<T>();
        fields.emplace_back("startProgress", &T::startProgress);
        fields.emplace_back("endProgress", &T::endProgress);
        return fields;
    }

  protected:
    ItemWithUnlockProgress() = default;
};

}  // namespace Tavrin::Application::Items
