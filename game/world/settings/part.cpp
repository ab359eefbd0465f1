/*
 * Ties the single key data to a part's ordered list of block paths.
 */
#include "game/world/settings/part.h"

namespace Tavrin::Application::Settings {

const engine::data::FieldTable<Part>& Part::Fields() {
    static const engine::data::FieldTable<Part> table{{"data", &Part::data}};
    return table;
}

}  // namespace Tavrin::Application::Settings
