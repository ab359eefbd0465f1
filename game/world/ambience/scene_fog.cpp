/*
 * Applies one scene's authored fog to the global render settings when the component wakes; the
 * field table pairs each value's name with its struct member.
 */
#include "game/world/ambience/scene_fog.h"

#include "engine/render/render_settings.h"

namespace Tavrin::Application::Entities {

const engine::data::FieldTable<SceneFog::Values>& SceneFog::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"fog", &Values::fog},
                                                        {"fogStartDistance", &Values::fogStartDistance},
                                                        {"fogEndDistance", &Values::fogEndDistance}};
    return table;
}

void SceneFog::Awake() {
    using engine::render::RenderSettings;
    RenderSettings::SetFog(values_.fog);
    // Linear fog ramps between the two distances set next: with 0 and 300, a point 150 units away
    // is half fogged.
    RenderSettings::SetFogMode(engine::render::FogMode::Linear);
    RenderSettings::SetFogStartDistance(values_.fogStartDistance);
    RenderSettings::SetFogEndDistance(values_.fogEndDistance);
}

}  // namespace Tavrin::Application::Entities
