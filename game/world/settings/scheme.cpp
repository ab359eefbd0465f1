/*
 * Binds the four scheme colours to their keys. Each is a four-component vector that starts at
 * zero, so a record built without values has zero in the fourth component too.
 */
#include "game/world/settings/scheme.h"

namespace Tavrin::Application::Settings {

const engine::data::FieldTable<Scheme>& Scheme::Fields() {
    static const engine::data::FieldTable<Scheme> table{{"ambientSkyColor", &Scheme::ambientSkyColor},
                                                        {"ambientEquatorColor", &Scheme::ambientEquatorColor},
                                                        {"ambientGroundColor", &Scheme::ambientGroundColor},
                                                        {"fogColor", &Scheme::fogColor}};
    return table;
}

}  // namespace Tavrin::Application::Settings
