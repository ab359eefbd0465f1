/*
 * Ties the keys locations and tutorial to the pack's fields; the tutorial level is held apart from
 * the location list.
 */
#include "game/world/settings/locations_pack.h"

namespace Tavrin::Application::Settings {

const engine::data::FieldTable<LocationsPack>& LocationsPack::Fields() {
    static const engine::data::FieldTable<LocationsPack> table{{"locations", &LocationsPack::locations},
                                                               {"tutorial", &LocationsPack::tutorial}};
    return table;
}

}  // namespace Tavrin::Application::Settings
