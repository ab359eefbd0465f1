/*
 * Registers the ambience classes under the names templates use, the entity classes together with
 * their base.
 */
#include "game/world/ambience/registration.h"

#include "framework/templates/component_types.h"
#include "game/world/ambience/background.h"
#include "game/world/ambience/background_cartoon.h"
#include "game/world/ambience/directional_light.h"
#include "game/world/ambience/scene_fog.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Ambience {

void RegisterAmbienceTypes() {
    using namespace Entities::EntityTypes;
    // Background is the first name registered below, so finding it means an earlier call has been
    // here and nothing is registered twice.
    if (Templates::ComponentTypes::Find(Full("Background"))) return;
    Concrete<Entities::Background, Entities::Element>("Background");
    Concrete<Entities::BackgroundCartoon, Entities::Background>("BackgroundCartoon");
    Concrete<Entities::DirectionalLight, Entities::Entity>("DirectionalLight");
    Templates::ComponentTypes::Register<Entities::SceneFog>(Full("SceneFog"));
}

}  // namespace Tavrin::Application::Ambience
