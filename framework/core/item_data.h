#pragma once

#include <string>

namespace Tavrin {

// Which item of which group was unlocked, rejected or selected.
struct ItemData {
    std::string groupName;  // the item group's name
    std::string itemName;   // the item's name
    int itemIndex = 0;      // the item's index in its group
};

}  // namespace Tavrin
