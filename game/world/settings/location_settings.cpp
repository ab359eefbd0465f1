/*
 * Binds the fields for a location's look and sound to their keys, in a table built on the first
 * call to Fields and shared by later ones.
 */
#include "game/world/settings/location_settings.h"

namespace Tavrin::Application::Settings {

const engine::data::FieldTable<LocationSettings>& LocationSettings::Fields() {
    using L = LocationSettings;
    static const engine::data::FieldTable<LocationSettings> table{
        {"background", &L::background}, {"texture", &L::texture},
        {"scheme", &L::scheme},         {"icon", &L::icon},
        {"theme", &L::theme},           {"jetpackBlocksFolder", &L::jetpackBlocksFolder}};
    return table;
}

}  // namespace Tavrin::Application::Settings
