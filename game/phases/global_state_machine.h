#pragma once

#include "framework/core/base_global_state_machine.h"

namespace Tavrin::Application::Controllers {

// The game's phases: Menu before the race, Game, the slow-motion Jetpack finish, then Finish.
// One machine for the process, created in the load phase after the code has loaded.
class GlobalStateMachine : public BaseGlobalStateMachine {
  public:
    // A phase that logs its entry and exit, so a run's log shows the phase changes.
    template <class Base>
    class LoggedPhase : public Base {
      public:
        void OnEnter(State* previousState) override {
            this->LogEnter(previousState);
            Base::OnEnter(previousState);
        }
        void OnExit(State* nextState) override {
            this->LogExit(nextState);
            Base::OnExit(nextState);
        }
    };
    class Menu : public LoggedPhase<BaseMenu> {};
    class Game : public LoggedPhase<BaseGame> {};
    class Jetpack : public LoggedPhase<GlobalState> {};
    class Finish : public LoggedPhase<BaseFinish> {};

    GlobalStateMachine();

    // Makes the machine and starts the phase facade (before any manager subscribes to the resets,
    // so the phase is Menu before their reset handlers run). A second call does nothing.
    static void CreateInstance();
    // Runs CreateInstance in engine::LoadPhase::AfterCodeLoaded.
    static void RegisterLoadPhase();
    // Destroys the machine made by CreateInstance; registered with the ResetRegistry.
    static void DestroyInstance();
};

}  // namespace Tavrin::Application::Controllers
