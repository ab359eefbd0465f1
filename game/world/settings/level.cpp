/*
 * Resolves a level's number and location for the level pack in use, and checks its race length.
 * GetIndex and GetLocation both go through PackSlot, which turns the pack number from
 * LocationsManager into a position in the given list, so both lists must keep the same pack order.
 * OnEnable tests only the distance; a list too short for the pack shows up when its getter is
 * called.
 */
#include "game/world/settings/level.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "game/world/managers/locations_manager.h"
#include "game/world/settings/location.h"

namespace Tavrin::Application::Settings {

namespace {

std::size_t PackSlot(const DataAsset& level, std::size_t count, const char* list) {
    const int pack = Managers::LocationsManager::GetLevelPackIndex();
    // Testing below 1 first keeps a negative number out of the unsigned cast. With two entries,
    // packs 1 and 2 pass, while 0 and 3 throw.
    if (pack < 1 || static_cast<std::size_t>(pack) > count) {
        throw std::out_of_range("Level " + level.path() + " has no " + list + " entry for level pack " +
                                std::to_string(pack) + " (it has " + std::to_string(count) + ").");
    }
    return static_cast<std::size_t>(pack - 1);
}

}  // namespace

int Level::GetIndex() const {
    return indexes[PackSlot(*this, indexes.size(), "indexes")];
}

std::shared_ptr<Location> Level::GetLocation() const {
    return locations[PackSlot(*this, locations.size(), "locations")].Get();
}

void Level::OnEnable() {
    // Written as the accepted range, so a NaN distance fails the comparison and reaches the throw.
    if (distance > 0.f && distance <= kMaxDistance) return;
    throw std::invalid_argument(
        fmt::format("Level {}: distance {} is out of range; a level needs a distance above 0 "
                    "and up to {}.",
                    path(), distance, kMaxDistance));
}

const engine::data::FieldTable<Level>& Level::Fields() {
    // The data field is inherited from Part, and this table lists it itself rather than drawing on
    // Part's table.
    static const engine::data::FieldTable<Level> table{
        {"data", &Level::data},
        {"startVehicle", &Level::startVehicle},
        {"locationsNotificationType", &Level::locationsNotificationType},
        {"isUnlockNeeded", &Level::isUnlockNeeded},
        {"distance", &Level::distance},
        {"indexes", &Level::indexes},
        {"locations", &Level::locations}};
    return table;
}

}  // namespace Tavrin::Application::Settings
