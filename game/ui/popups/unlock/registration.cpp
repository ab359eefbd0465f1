/*
 * Makes the unlock bars, their group, the offer popups and the unlock screens known to the
 * template system under full dotted names.
 */
#include "game/ui/popups/unlock/registration.h"

#include "framework/templates/component_types.h"
#include "game/ui/popups/unlock/unlock_element.h"
#include "game/ui/popups/unlock/unlock_popup.h"
#include "game/ui/screens/unlock/unlock_screen.h"

namespace Tavrin::Application {

void RegisterUnlockTypes() {
    using Tavrin::Entities::Node;
    using Templates::ComponentTypes;
    // Both bars really derive from Node through BaseUnlockElement and UnlockElement<T>. Those two
    // steps are not registered here, so Node is given as the parent.
    ComponentTypes::Register<Entities::UnlockElementGlider, Node>(
        "Tavrin.Application.Entities.UnlockElementGlider");
    ComponentTypes::Register<Entities::UnlockElementJetpack, Node>(
        "Tavrin.Application.Entities.UnlockElementJetpack");
    ComponentTypes::Register<Entities::UnlockElementsGroup, Node>(
        "Tavrin.Application.Entities.UnlockElementsGroup");

    using Popups::BasePopup;
    // The offers likewise name BasePopup and leave out the shared unlock class between. A further
    // skin kind needs its own line here as well as its class.
    ComponentTypes::Register<Popups::UnlockGlider, BasePopup>("Tavrin.Application.Popups.UnlockGlider");
    ComponentTypes::Register<Popups::UnlockJetpack, BasePopup>("Tavrin.Application.Popups.UnlockJetpack");
    ComponentTypes::Register<Popups::UnlockParachute, BasePopup>("Tavrin.Application.Popups.UnlockParachute");

    using Screens::Screen;
    ComponentTypes::Register<Screens::UnlockGliderScreen, Screen>(
        "Tavrin.Application.Screens.UnlockGliderScreen");
    ComponentTypes::Register<Screens::UnlockJetpackScreen, Screen>(
        "Tavrin.Application.Screens.UnlockJetpackScreen");
    ComponentTypes::Register<Screens::UnlockParachuteScreen, Screen>(
        "Tavrin.Application.Screens.UnlockParachuteScreen");
}

}  // namespace Tavrin::Application
