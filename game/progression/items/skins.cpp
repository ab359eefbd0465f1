/*
 * Builds the tables that name the data fields of the skin assets, each a function-local static
 * made on the first call and shared from then on. A derived skin starts from the common skin
 * fields and appends its own. The base GetPrefab throws, so a skin must override it before it can
 * be asked for a prefab.
 */
#include "game/progression/items/skins.h"

#include "framework/services/not_implemented.h"

namespace Tavrin::Application::Items {

const engine::data::FieldTable<BaseSkinWithUnlockProgress::LocationSettings>&
BaseSkinWithUnlockProgress::LocationSettings::Fields() {
    static const engine::data::FieldTable<LocationSettings> table{{"position", &LocationSettings::position},
                                                                  {"rotation", &LocationSettings::rotation},
                                                                  {"scale", &LocationSettings::scale}};
    return table;
}

const std::string& BaseSkinWithUnlockProgress::GetPrefab() const {
    throw NotImplementedException("GetPrefab of " + groupName + " item " + std::to_string(index));
}

const engine::data::FieldTable<DriverSkin>& DriverSkin::Fields() {
    static const engine::data::FieldTable<DriverSkin> table = [] {
        // Collected in a vector first because the inherited fields must be extended before the
        // table is made.
        std::vector<engine::data::Field<DriverSkin>> fields = SkinFields<DriverSkin>();
        fields.emplace_back("staticMesh", &DriverSkin::staticMesh);
        fields.emplace_back("dynamicMesh", &DriverSkin::dynamicMesh);
        return engine::data::FieldTable<DriverSkin>(std::move(fields));
    }();
    return table;
}

}  // namespace Tavrin::Application::Items
