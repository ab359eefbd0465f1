#pragma once

#include "framework/core/base_global_state_machine.h"
#include "framework/core/type_name.h"

namespace Tavrin::Controllers {
class BaseUIStateMachine;
}

namespace Tavrin::Application::Managers {

// The game-phase facade: ticks the phase and UI machines every frame, enters Menu at the end of
// every reset, switches to Jetpack when the player finishes, and answers phase queries.
class StatesManager {
  public:
    // Subscribes, in this order: PostReset (enter Menu), Update (phase, then UI machine),
    // PlayerFinished (Jetpack). Once.
    static void EnsureInitialized();

    // The machines; fail when they do not exist.
    static BaseGlobalStateMachine& globalStateMachine();
    static Tavrin::Controllers::BaseUIStateMachine& uiStateMachine();

    // Switches the phase (exit, then enter); a switch to the current phase does nothing.
    template <class T>
    static void ChangeGlobalState() {
        globalStateMachine().ChangeState(BareTypeName<T>());
    }

    // False when there is no machine or no current phase.
    static bool IsGlobalStateMenu();
    static bool IsGlobalStateGame();
    static bool IsGlobalStateJetpack();
    static bool IsGlobalStateFinish();
    // The UI machine's current state is the named one; false without one.
    static bool IsUIStateMenu();
    static bool IsUIStateStore();
    static bool IsUIStateFinish();
    static bool IsUiStatePreFinish();
    // The daily rewards are due and may open by themselves.
    static bool IsRewardsShowNeeded();
};

}  // namespace Tavrin::Application::Managers
