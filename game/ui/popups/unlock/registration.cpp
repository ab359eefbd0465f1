#include "game/ui/popups/unlock/registration.h"

#include "framework/templates/component_types.h"
#include "game/ui/popups/unlock/unlock_element.h"
#include "game/ui/popups/unlock/unlock_popup.h"
#include "game/ui/screens/unlock/unlock_screen.h"

namespace Tavrin::Application {

void RegisterUnlockTypes() {
    using Templates::ComponentTypes;
    constexpr const char* kNode = "Tavrin.Entities.Node";
    ComponentTypes::Register<Entities::UnlockElementGlider>("Tavrin.Application.Entities.UnlockElementGlider",
                                                            kNode);
    ComponentTypes::Register<Entities::UnlockElementJetpack>(
        "Tavrin.Application.Entities.UnlockElementJetpack", kNode);
    ComponentTypes::Register<Entities::UnlockElementsGroup>("Tavrin.Application.Entities.UnlockElementsGroup",
                                                            kNode);

    constexpr const char* kPopup = "Tavrin.Application.Popups.BasePopup";
    ComponentTypes::Register<Popups::UnlockGlider>("Tavrin.Application.Popups.UnlockGlider", kPopup);
    ComponentTypes::Register<Popups::UnlockJetpack>("Tavrin.Application.Popups.UnlockJetpack", kPopup);
    ComponentTypes::Register<Popups::UnlockParachute>("Tavrin.Application.Popups.UnlockParachute", kPopup);

    constexpr const char* kScreen = "Tavrin.Application.Screens.Screen";
    ComponentTypes::Register<Screens::UnlockGliderScreen>("Tavrin.Application.Screens.UnlockGliderScreen",
                                                          kScreen);
    ComponentTypes::Register<Screens::UnlockJetpackScreen>("Tavrin.Application.Screens.UnlockJetpackScreen",
                                                           kScreen);
    ComponentTypes::Register<Screens::UnlockParachuteScreen>(
        "Tavrin.Application.Screens.UnlockParachuteScreen", kScreen);
}

}  // namespace Tavrin::Application
