#include "game/racers/character/parts/glider.h"

namespace Tavrin::Application::Entities {

const engine::data::FieldTable<Glider::Values>& Glider::Values::Fields() {
    static const engine::data::FieldTable<Values> table{
        {"driverPosition", &Values::driverPosition},
        {"runTexture", &GliderSounds::runTexture},
        {"flyActiveTexture", &GliderSounds::flyActiveTexture},
        {"flyNormalTexture", &GliderSounds::flyNormalTexture},
        {"bigSpeedTexture", &GliderSounds::bigSpeedTexture},
        {"controllStarted", &GliderSounds::controllStarted},
        {"controllFinished", &GliderSounds::controllFinished}};
    return table;
}

}  // namespace Tavrin::Application::Entities
