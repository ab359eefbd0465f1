/*
 * Ties the HUD classes to string names and base types. The names are literals, so renaming a C++
 * class leaves its string as it was.
 */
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
    using Base = Tavrin::Panels::Panel;
    ComponentTypes::Register<Progress, Base>("Tavrin.Application.Panels.Progress");
    ComponentTypes::Register<Position, Base>("Tavrin.Application.Panels.Position");
    ComponentTypes::Register<Power, Base>("Tavrin.Application.Panels.Power");
    // Names Power, not Panel, as the base, matching the C++ inheritance.
    ComponentTypes::Register<PowerStart, Power>("Tavrin.Application.Panels.PowerStart");
    ComponentTypes::Register<CharactersPositions, Base>("Tavrin.Application.Panels.CharactersPositions");
    // The label is an entity, so it goes through EntityTypes with Element as its base.
    Entities::EntityTypes::Concrete<Entities::CharacterPosition, Entities::Element>("CharacterPosition");
}

}  // namespace Tavrin::Application::Panels
