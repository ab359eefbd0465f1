#include "game/world/ambience/registration.h"

#include "framework/templates/component_types.h"
#include "game/world/ambience/background.h"
#include "game/world/ambience/background_cartoon.h"
#include "game/world/ambience/directional_light.h"
#include "game/world/ambience/scene_fog.h"

namespace Tavrin::Application::Ambience {

void RegisterAmbienceTypes() {
    using Templates::ComponentTypes;
    constexpr const char* kEntity = "Tavrin.Application.Entities.Entity";
    constexpr const char* kElement = "Tavrin.Application.Entities.Element";
    constexpr const char* kBackground = "Tavrin.Application.Entities.Background";
    if (ComponentTypes::Find(kBackground)) return;
    ComponentTypes::Register<Entities::Background>(kBackground, kElement);
    ComponentTypes::Register<Entities::BackgroundCartoon>("Tavrin.Application.Entities.BackgroundCartoon",
                                                          kBackground);
    ComponentTypes::Register<Entities::DirectionalLight>("Tavrin.Application.Entities.DirectionalLight",
                                                         kEntity);
    ComponentTypes::Register<Entities::SceneFog>("Tavrin.Application.Entities.SceneFog");
}

}  // namespace Tavrin::Application::Ambience
