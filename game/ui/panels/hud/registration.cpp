#include "game/ui/panels/hud/registration.h"

#include "framework/templates/component_types.h"
#include "game/ui/panels/hud/character_position.h"
#include "game/ui/panels/hud/characters_positions.h"
#include "game/ui/panels/hud/position.h"
#include "game/ui/panels/hud/power.h"
#include "game/ui/panels/hud/progress.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Panels {

void RegisterHudTypes() {
    using Templates::ComponentTypes;
    constexpr const char* panel = "Tavrin.Panels.Panel";
    ComponentTypes::Register<Progress>("Tavrin.Application.Panels.Progress", panel);
    ComponentTypes::Register<Position>("Tavrin.Application.Panels.Position", panel);
    ComponentTypes::Register<Power>("Tavrin.Application.Panels.Power", panel);
    ComponentTypes::Register<PowerStart>("Tavrin.Application.Panels.PowerStart",
                                         "Tavrin.Application.Panels.Power");
    ComponentTypes::Register<CharactersPositions>("Tavrin.Application.Panels.CharactersPositions", panel);
    Entities::EntityTypes::Concrete<Entities::CharacterPosition>("CharacterPosition", "Element");
}

}  // namespace Tavrin::Application::Panels
