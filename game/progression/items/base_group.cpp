/*
 * Holds what item groups share whatever their item type: the reaction to a selection made
 * elsewhere, a membership test, and a check of the group name. A selection is announced through
 * the items manager, and a group that stores the same item class but does not own the selected
 * item drops its own selection.
 */
#include "game/progression/items/base_group.h"

#include <algorithm>
#include <cctype>

#include "framework/core/exception.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/items/simple_item.h"

namespace Tavrin::Application::Items {

void BaseGroup::OnSelectedChanged(const ItemData& data) {
    SimpleItem& item = Managers::ItemsManager::GetItem(data);
    // Groups of another class keep their selection: choosing a glider leaves the selected
    // parachute alone.
    if (!IsStoredItemTypeOf(typeid(item))) return;
    if (!Contains(item)) UnselectItem();
}

bool BaseGroup::Contains(const SimpleItem& item) {
    const std::vector<SimpleItem*> items = GetAllItems();
    // Compares addresses, not contents, so a copy of an item is not found; pass the group's own
    // object.
    return std::find(items.begin(), items.end(), &item) != items.end();
}

void BaseGroup::NotifySelectedChanged(const ItemData& data) {
    Managers::ItemsManager::OnSelectedChanged(data);
}

ItemData BaseGroup::DataOf(const SimpleItem& item) const {
    return Managers::ItemsManager::CreateItemData(*this, item);
}

void BaseGroup::CheckGroupName() const {
    // Only the last character matters: "A1B" passes and "A1" fails. Emptiness is tested first
    // because back() on an empty string is undefined, and the cast is there because isdigit does
    // not accept negative char values.
    const std::string& group = GetGroupName();
    // Item indexes follow the name with no separator: "A1" item 0 and "A" item 10 would share keys.
    if (group.empty() || std::isdigit(static_cast<unsigned char>(group.back())))
        throw Exception("Item group " + path() + ": groupName \"" + group +
                        "\" must not be empty or end in a digit, its item indexes follow it in the "
                        "storage keys.");
}

}  // namespace Tavrin::Application::Items
