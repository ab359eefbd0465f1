/*
 * Ties the single key levels to the record's list of level references, in a table built once.
 */
#include "game/world/settings/location_levels.h"

namespace Tavrin::Application::Settings {

const engine::data::FieldTable<LocationLevels>& LocationLevels::Fields() {
    static const engine::data::FieldTable<LocationLevels> table{{"levels", &LocationLevels::levels}};
    return table;
}

}  // namespace Tavrin::Application::Settings
