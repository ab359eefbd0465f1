/*
 * Gives the music settings record its field table, which holds no fields.
 */
#include "framework/settings/application/music.h"

namespace Tavrin::Settings::Application {

const engine::data::FieldTable<Music>& Music::Fields() {
    static const engine::data::FieldTable<Music> table{};
    return table;
}

}  // namespace Tavrin::Settings::Application
