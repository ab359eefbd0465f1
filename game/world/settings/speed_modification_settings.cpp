/*
 * Binds the two bounds and two rates of the speed multiplier to their keys.
 * SpeedModificationSettings is a plain struct rather than a DataAsset, and RegisterDataAssets has
 * no entry for it.
 */
#include "game/world/settings/speed_modification_settings.h"

namespace Tavrin::Application::Settings {

const engine::data::FieldTable<SpeedModificationSettings>& SpeedModificationSettings::Fields() {
    static const engine::data::FieldTable<SpeedModificationSettings> table{
        {"defaultMaxValue", &SpeedModificationSettings::defaultMaxValue},
        {"defaultMinValue", &SpeedModificationSettings::defaultMinValue},
        {"acceleration", &SpeedModificationSettings::acceleration},
        {"deacceleration", &SpeedModificationSettings::deacceleration}};
    return table;
}

}  // namespace Tavrin::Application::Settings
