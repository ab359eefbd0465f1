/*
 * Gives a location's index and turns its level list into level pointers. GetLevels follows two
 * steps of references, from the location to a LocationLevels asset and from each of its entries to
 * a Level.
 */
#include "game/world/settings/location.h"

#include <stdexcept>

#include "game/world/settings/level.h"
#include "game/world/settings/location_levels.h"
#include "game/world/settings/location_settings.h"

namespace Tavrin::Application::Settings {

int Location::GetIndex() const {
    if (indexes.empty()) throw std::out_of_range("Location " + path() + " has no index.");
    return indexes.front();
}

std::vector<std::shared_ptr<Level>> Location::GetLevels() const {
    std::vector<std::shared_ptr<Level>> result;
    // Naming no list is a valid state, so it is answered before the reference is resolved.
    if (levels.empty()) return result;
    const std::shared_ptr<LocationLevels> list = levels.Get();
    result.reserve(list->levels.size());
    // Adds one element per entry, so position n of the result is entry n of the list.
    for (const AssetRef<Level>& level : list->levels) result.push_back(level.Get());
    return result;
}

const engine::data::FieldTable<Location>& Location::Fields() {
    static const engine::data::FieldTable<Location> table{
        {"indexes", &Location::indexes}, {"settings", &Location::settings}, {"levels", &Location::levels}};
    return table;
}

}  // namespace Tavrin::Application::Settings
