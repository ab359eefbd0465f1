/*
 * Ties type names used by templates to C++ classes, giving the parent class with each one.
 */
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
    ComponentTypes::RegisterAbstract<Entities::ButtonToggle, Tavrin::Entities::Button>(Full("ButtonToggle"));
    // The kinds name ButtonToggle as parent, not Button, matching their C++ base; that parent is
    // registered just above.
    Concrete<Entities::ButtonToggleSound, Entities::ButtonToggle>("ButtonToggleSound");
    Concrete<Entities::ButtonToggleMusic, Entities::ButtonToggle>("ButtonToggleMusic");
    Concrete<Entities::ButtonToggleHaptic, Entities::ButtonToggle>("ButtonToggleHaptic");
    Concrete<Entities::ButtonToggleDevelop, Entities::ButtonToggle>("ButtonToggleDevelop");

    // The parent given here is Popup, the direct base of Settings. If a class changes its base,
    // the second template argument has to change with it, because the registration states the
    // hierarchy separately from the class declaration.
    ComponentTypes::Register<Popups::Settings, Popups::Popup>("Tavrin.Application.Popups.Settings");
    ComponentTypes::Register<Screens::Rate, Screens::Screen>("Tavrin.Application.Screens.Rate");
    Concrete<Entities::RateStar, Tavrin::Entities::Node>("RateStar");
    ComponentTypes::Register<Panels::Square, Panels::Panel>("Tavrin.Application.Panels.Square");
}

}  // namespace Tavrin::Application
