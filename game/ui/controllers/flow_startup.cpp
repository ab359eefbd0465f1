#include "game/ui/controllers/flow_startup.h"

#include "framework/core/reset_registry.h"
#include "framework/templates/component_types.h"
#include "game/ui/controllers/ui_state_machine.h"
#include "game/ui/panels/finish/finish.h"
#include "game/ui/panels/reset/reset.h"
#include "game/ui/popups/popups.h"
#include "game/ui/popups/unlock/registration.h"
#include "game/ui/screens/screens.h"

namespace Tavrin::Application {

void RegisterFlowStartup() {
    Controllers::UIStateMachine::RegisterLoadPhase();
    RegisterFlowTypes();
}

namespace {

// The scene's objects go with its world; nothing of this layer may point at them afterwards.
void ForgetSceneObjects() {
    Screens::Preloader::ForgetInstance();
    Panels::Reward::currencyAnimationNode = nullptr;
}

}  // namespace

void RegisterFlowTypes() {
    using Templates::ComponentTypes;
    ResetRegistry::Register("Tavrin.Application.Flow", &ForgetSceneObjects);

    constexpr const char* kScreen = "Tavrin.Application.Screens.Screen";
    ComponentTypes::Register<Screens::Screen>(kScreen, "Tavrin.Screens.Screen");
    ComponentTypes::Register<Screens::Preloader>("Tavrin.Application.Screens.Preloader", kScreen);
    ComponentTypes::Register<Screens::Menu>("Tavrin.Application.Screens.Menu", kScreen);
    ComponentTypes::Register<Screens::Game>("Tavrin.Application.Screens.Game", kScreen);
    ComponentTypes::Register<Screens::Jetpack>("Tavrin.Application.Screens.Jetpack", kScreen);
    ComponentTypes::Register<Screens::Finish>("Tavrin.Application.Screens.Finish", kScreen);
    ComponentTypes::Register<Screens::NewLocationNotification>(
        "Tavrin.Application.Screens.NewLocationNotification", kScreen);

    ComponentTypes::Register<Popups::BasePopup>("Tavrin.Application.Popups.BasePopup", "Tavrin.Popups.Popup");
    ComponentTypes::Register<Popups::Popup>("Tavrin.Application.Popups.Popup",
                                            "Tavrin.Application.Popups.BasePopup");

    constexpr const char* kPanel = "Tavrin.Application.Panels.Panel";
    ComponentTypes::Register<Panels::Panel>(kPanel, "Tavrin.Panels.Panel");
    ComponentTypes::Register<Panels::Succeed>("Tavrin.Application.Panels.Succeed", kPanel);
    ComponentTypes::Register<Panels::Fail>("Tavrin.Application.Panels.Fail", kPanel);
    ComponentTypes::Register<Panels::Reward>("Tavrin.Application.Panels.Reward", kPanel);
    ComponentTypes::Register<Panels::Reset>("Tavrin.Application.Panels.Reset", kPanel);
    ComponentTypes::Register<Panels::ResetButton>("Tavrin.Application.Panels.ResetButton", kPanel);

    RegisterUnlockTypes();
}

}  // namespace Tavrin::Application
