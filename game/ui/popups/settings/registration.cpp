#include "game/ui/popups/settings/registration.h"

#include "game/ui/popups/settings/button_toggle.h"
#include "game/ui/popups/settings/settings.h"
#include "game/ui/screens/rate/rate.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application {

void RegisterSettingsTypes() {
    using namespace Entities::EntityTypes;
    using Templates::ComponentTypes;

    // Templates name only the kinds; the abstract class is listed so lookups walk through it.
    ComponentTypes::Entry toggle;
    toggle.fullName = Full("ButtonToggle");
    toggle.type = typeid(Entities::ButtonToggle);
    toggle.baseFullName = "Tavrin.Entities.Button";
    toggle.add = [](engine::SceneObject&) -> engine::Component& {
        throw Exception(
            "component class Tavrin.Application.Entities.ButtonToggle is abstract and cannot be added");
    };
    ComponentTypes::Register(std::move(toggle));
    Concrete<Entities::ButtonToggleSound>("ButtonToggleSound", "ButtonToggle");
    Concrete<Entities::ButtonToggleMusic>("ButtonToggleMusic", "ButtonToggle");
    Concrete<Entities::ButtonToggleHaptic>("ButtonToggleHaptic", "ButtonToggle");
    Concrete<Entities::ButtonToggleDevelop>("ButtonToggleDevelop", "ButtonToggle");

    ComponentTypes::Register<Popups::Settings>("Tavrin.Application.Popups.Settings",
                                               "Tavrin.Application.Popups.Popup");
    ComponentTypes::Register<Screens::Rate>("Tavrin.Application.Screens.Rate",
                                            "Tavrin.Application.Screens.Screen");
    ComponentTypes::Register<Entities::RateStar>(Full("RateStar"), "Tavrin.Entities.Node");
    ComponentTypes::Register<Panels::Square>("Tavrin.Application.Panels.Square",
                                             "Tavrin.Application.Panels.Panel");
}

}  // namespace Tavrin::Application
