/*
 * Binds the keys of a camera asset to its nine poses, each described by one shared table of
 * position, rotation and transition time.
 */
#include "game/world/settings/camera.h"

namespace Tavrin::Application::Settings {

// Serves all nine members of Camera, so a key added or renamed here changes every pose in every
// camera asset.
const engine::data::FieldTable<Camera::Parameters>& Camera::Parameters::Fields() {
    static const engine::data::FieldTable<Parameters> table{{"position", &Parameters::position},
                                                            {"rotation", &Parameters::rotation},
                                                            {"transitionTime", &Parameters::transitionTime}};
    return table;
}

// Each key leads to a Parameters record with its own inner keys, as "menu" does to "position". The
// static table is built on first use and kept until exit.
const engine::data::FieldTable<Camera>& Camera::Fields() {
    static const engine::data::FieldTable<Camera> table{{"menu", &Camera::menu},
                                                        {"gameGlider", &Camera::gameGlider},
                                                        {"gameParachute", &Camera::gameParachute},
                                                        {"gameDriver", &Camera::gameDriver},
                                                        {"jetpackPrepare", &Camera::jetpackPrepare},
                                                        {"jetpackFly", &Camera::jetpackFly},
                                                        {"loseGlider", &Camera::loseGlider},
                                                        {"loseDriver", &Camera::loseDriver},
                                                        {"finish", &Camera::finish}};
    return table;
}

}  // namespace Tavrin::Application::Settings
