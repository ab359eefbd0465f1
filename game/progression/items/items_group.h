#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/field_table.h"
#include "framework/core/events.h"
#include "framework/managers/storage_manager.h"
#include "game/progression/items/base_group.h"
#include "game/progression/items/simple_item.h"

namespace Tavrin::Application::Items {

// A group of items of one kind. The authored part is the name, the list and defaultCount (the
// items below it are always owned); the selection is persisted under groupName + "CurrentIndex".
template <class T>
class ItemsGroup : public BaseGroup {
    static_assert(std::is_base_of_v<SimpleItem, T>, "a group holds items");

  public:
    static constexpr std::string_view currentIndexTag = "CurrentIndex";

    std::string groupName;
    std::vector<T> items;
    int defaultCount = 0;

    void Save() override {
        for (T& item : items) item.Save();
        ::Tavrin::Managers::StorageManager::SetInt(selectionKey(), selectedItemIndex);
        ::Tavrin::Managers::StorageManager::Save();
    }

    void Load() override {
        CheckGroupName();
        for (std::size_t i = 0; i < items.size(); ++i) {
            T& item = items[i];
            item.index = static_cast<int>(i);
            item.groupName = groupName;
            item.Load(defaultCount);
        }
        selectedItemIndex = -1;
        if (items.empty()) return;
        selectedItemIndex =
            ::Tavrin::Managers::StorageManager::GetInt(selectionKey(), defaultCount > 0 ? 0 : -1);
        // A list that lost items since the save: no selection, repaired by the items manager.
        if (selectedItemIndex >= static_cast<int>(items.size()) || selectedItemIndex < 0)
            selectedItemIndex = -1;
    }

    const std::string& GetGroupName() const override { return groupName; }
    const std::type_info& GetSrotedItemsType() const override { return typeid(T); }
    std::vector<SimpleItem*> GetAllItems() override {
        return Collect([](const T&) { return true; });
    }
    std::vector<SimpleItem*> GetLockedItems() override {
        return Collect([](const T& item) { return !item.IsUnlocked(); });
    }
    std::vector<SimpleItem*> GetUnlockedItems() override {
        return Collect([](const T& item) { return item.IsUnlocked(); });
    }
    bool IsStoredItemTypeOf(const std::type_info& type) const override { return type == typeid(T); }

    // Raises ItemUnlocked every time, owned before or not.
    void UnlockItem(int index) override {
        T& item = GetItem(index);
        item.UnlockItem();
        Save();
        Events::ItemUnlocked.Call(DataOf(item));
    }
    // Only the event: the item keeps its state.
    void RejectItem(int index) override { Events::ItemRejected.Call(DataOf(GetItem(index))); }
    // The lock state is the caller's business. Other groups of the same item type drop theirs,
    // in the same write: a kill between two would leave two skins of one kind worn.
    void SelectItem(int index) override {
        T& item = GetItem(index);
        const ItemData data = DataOf(item);
        {
            ::Tavrin::Managers::StorageManager::Transaction selection;
            selectedItemIndex = index;
            Save();
            NotifySelectedChanged(data);
        }
        Events::ItemSelected.Call(data);
    }
    void UnselectItem() override {
        selectedItemIndex = -1;
        Save();
    }
    SimpleItem* GetSelectedSimpleItem() override { return GetSelectedItem(); }
    SimpleItem& GetSimpleItem(int index) override { return GetItem(index); }
    int GetSelectedItemIndex() const override { return selectedItemIndex; }

    virtual std::vector<T>& GetAllTypedItems() { return items; }
    virtual T* GetSelectedItem() { return selectedItemIndex >= 0 ? &items[selectedItemIndex] : nullptr; }
    virtual T& GetItem(int index) {
        if (index < 0 || index >= static_cast<int>(items.size()))
            throw std::out_of_range("Index " + std::to_string(index) + " is out of range of item group " +
                                    groupName + " (" + std::to_string(items.size()) + " items).");
        return items[static_cast<std::size_t>(index)];
    }
    virtual void UnlockItem(SimpleItem& item) { UnlockItem(item.index); }
    virtual void RejectItem(SimpleItem& item) { RejectItem(item.index); }
    virtual void SelectItem(SimpleItem& item) { SelectItem(item.index); }

    std::string selectionKey() const { return groupName + std::string(currentIndexTag); }

    // The authored fields of a concrete group G, for its own table.
    template <class G>
    static std::vector<engine::data::Field<G>> GroupFields() {
        return {{"groupName", &G::groupName}, {"items", &G::items}, {"defaultCount", &G::defaultCount}};
    }

  protected:
    template <class Keep>
    std::vector<SimpleItem*> Collect(Keep keep) {
        std::vector<SimpleItem*> result;
        for (T& item : items)
            if (keep(item)) result.push_back(&item);
        return result;
    }

    int selectedItemIndex = -1;
};

}  // namespace Tavrin::Application::Items
