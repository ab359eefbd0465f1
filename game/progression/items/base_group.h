#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "framework/core/data_asset.h"
#include "framework/core/item_data.h"

namespace Tavrin::Application::Items {

class SimpleItem;

// An item group as the items manager sees it, whatever its item type: authored as a data asset
// under "Items", loaded once, then changed only through the operations below, which save and raise
// ItemUnlocked, ItemRejected and ItemSelected.
class BaseGroup : public DataAsset {
  public:
    // Called once on every group at start-up; nothing to do yet.
    virtual void Subscribe() {}
    // Writes every item and the selection, then flushes the store.
    virtual void Save() = 0;
    // Reads the persisted part; run once by the items manager.
    virtual void Load() = 0;
    virtual const std::string& GetGroupName() const = 0;
    // The exact item class the group stores.
    virtual const std::type_info& GetSrotedItemsType() const = 0;
    virtual std::vector<SimpleItem*> GetAllItems() = 0;
    virtual std::vector<SimpleItem*> GetLockedItems() = 0;
    virtual std::vector<SimpleItem*> GetUnlockedItems() = 0;
    // Another selection of the same item type clears this group's own (saved, no event).
    virtual void OnSelectedChanged(const ItemData& data);
    // Exact equality with the stored item class: a glider group matches gliders only.
    virtual bool IsStoredItemTypeOf(const std::type_info& type) const = 0;
    // Index operations fail with std::out_of_range outside the list.
    virtual void UnlockItem(int index) = 0;
    virtual void RejectItem(int index) = 0;
    virtual void SelectItem(int index) = 0;
    virtual void UnselectItem() = 0;
    // Null when nothing is selected.
    virtual SimpleItem* GetSelectedSimpleItem() = 0;
    virtual SimpleItem& GetSimpleItem(int index) = 0;
    // -1 when nothing is selected.
    virtual int GetSelectedItemIndex() const = 0;

    bool Contains(const SimpleItem& item);

  protected:
    BaseGroup() = default;
    BaseGroup(const BaseGroup&) = default;
    BaseGroup& operator=(const BaseGroup&) = default;

    // The one-selection-per-type rule across every registered group.
    static void NotifySelectedChanged(const ItemData& data);
    ItemData DataOf(const SimpleItem& item) const;
    // Fails naming the asset and the group when the group's storage keys could be ambiguous.
    void CheckGroupName() const;
};

}  // namespace Tavrin::Application::Items
