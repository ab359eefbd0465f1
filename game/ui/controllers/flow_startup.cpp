/*
 * Enters the UI flow layer into three tables: the load phases, which will create the UI machine;
 * the reset registry, which gets a hook that clears references into the scene; and the component
 * types, which tie a type name to a C++ class and its base. RegisterFlowStartup does all of it,
 * while RegisterFlowTypes can be called alone and then adds no load-phase hook.
 */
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
    // This pointer is static, so it outlives the node it refers to unless it is cleared here.
    Panels::Reward::currencyAnimationNode = nullptr;
}

}  // namespace

void RegisterFlowTypes() {
    using Templates::ComponentTypes;
    ResetRegistry::Register("Tavrin.Application.Flow", &ForgetSceneObjects);

    // The second template argument is the base class. In each group below, the game's own base is
    // tied to the framework class of the same kind first, and the classes built on it follow, so
    // Screen stands before Menu.
    ComponentTypes::Register<Screens::Screen, Tavrin::Screens::Screen>("Tavrin.Application.Screens.Screen");
    ComponentTypes::Register<Screens::Preloader, Screens::Screen>("Tavrin.Application.Screens.Preloader");
    ComponentTypes::Register<Screens::Menu, Screens::Screen>("Tavrin.Application.Screens.Menu");
    ComponentTypes::Register<Screens::Game, Screens::Screen>("Tavrin.Application.Screens.Game");
    ComponentTypes::Register<Screens::Jetpack, Screens::Screen>("Tavrin.Application.Screens.Jetpack");
    ComponentTypes::Register<Screens::Finish, Screens::Screen>("Tavrin.Application.Screens.Finish");
    ComponentTypes::Register<Screens::NewLocationNotification, Screens::Screen>(
        "Tavrin.Application.Screens.NewLocationNotification");

    ComponentTypes::Register<Popups::BasePopup, Tavrin::Popups::Popup>("Tavrin.Application.Popups.BasePopup");
    ComponentTypes::Register<Popups::Popup, Popups::BasePopup>("Tavrin.Application.Popups.Popup");

    ComponentTypes::Register<Panels::Panel, Tavrin::Panels::Panel>("Tavrin.Application.Panels.Panel");
    ComponentTypes::Register<Panels::Succeed, Panels::Panel>("Tavrin.Application.Panels.Succeed");
    ComponentTypes::Register<Panels::Fail, Panels::Panel>("Tavrin.Application.Panels.Fail");
    ComponentTypes::Register<Panels::Reward, Panels::Panel>("Tavrin.Application.Panels.Reward");
    ComponentTypes::Register<Panels::Reset, Panels::Panel>("Tavrin.Application.Panels.Reset");
    ComponentTypes::Register<Panels::ResetButton, Panels::Panel>("Tavrin.Application.Panels.ResetButton");

    // The unlock classes have their own function; it runs last, when the screen, popup and panel
    // bases are already entered.
    RegisterUnlockTypes();
}

}  // namespace Tavrin::Application
