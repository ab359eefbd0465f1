/*
 * Gives the sound settings record a field table with no entries in it.
 */
#include "framework/settings/application/sound.h"

namespace Tavrin::Settings::Application {

const engine::data::FieldTable<Sound>& Sound::Fields() {
    static const engine::data::FieldTable<Sound> table{};
    return table;
}

}  // namespace Tavrin::Settings::Application
