/*
 * Binds the music reference and the three low-pass values to their keys. The keys are separate
 * strings, so renaming a member does not change the name looked up in the data.
 */
#include "game/world/settings/music.h"

namespace Tavrin::Application::Settings {

const engine::data::FieldTable<Music>& Music::Fields() {
    static const engine::data::FieldTable<Music> table{{"music", &Music::music},
                                                       {"lowPassInGame", &Music::lowPassInGame},
                                                       {"lowPassInMenu", &Music::lowPassInMenu},
                                                       {"lowPassChangeTime", &Music::lowPassChangeTime}};
    return table;
}

}  // namespace Tavrin::Application::Settings
