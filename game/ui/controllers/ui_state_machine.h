#pragma once

#include <cstdint>

#include "engine/tween/sequence.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/ui_state.h"
#include "game/phases/ui_states.h"
#include "game/ui/controllers/finish_waits.h"

namespace Tavrin::Application::Controllers {

// The game's UI machine: one state per screen and popup class, driven by the game phases. Menu
// entry picks the menu's first screen and popup by priority; the finish entry may wait (lost on
// foot, a mission ready) on a wall-clock timer that a reset cancels, and it never replaces the
// rate screen: while that screen is current the switch waits for it to leave.
class UIStateMachine : public Tavrin::Controllers::BaseUIStateMachine {
  public:
    // Closing the finish screen goes back to the Menu phase instead of the UI history.
    class Finish : public UIStates::Finish {
      public:
        void CloseState() override;
    };
    // Told apart by type from the plain states.
    using Jetpack = UIStates::Jetpack;
    using Menu = UIStates::Menu;
    using Store = UIStates::Store;
    class Location : public UIState {};

    // Seconds of the finish entry's waits.
    static constexpr float kLostOnFootWait = kFinishLostOnFootWait;
    static constexpr float kMissionReadyWait = kFinishMissionReadyWait;
    // How often a finish switch held back by the rate screen looks again.
    static constexpr float kRateRecheck = 0.1f;

    UIStateMachine();
    ~UIStateMachine() override;

    // Makes the machine (after the phase machine, which it binds to); a second call does nothing.
    static void CreateInstance();
    // Runs CreateInstance in engine::LoadPhase::AfterCodeLoaded.
    static void RegisterLoadPhase();
    // Destroys the machine made by CreateInstance; registered with the ResetRegistry.
    static void DestroyInstance();

    // The phase handlers.
    void GlobalStateMenuEnter();
    void GlobalStateGameEnter();
    void GlobalStateJetpackEnter();
    void GlobalStateFinishEnter();

    // A finish entry is waiting for its timer (or for the rate screen to leave).
    bool isFinishEntryPending() const { return pendingFinish_.IsValid(); }

  private:
    // A popup that has a presentation to show; one that has none is never opened, or it would
    // hide the panels of the screen under it and show nothing (a rule that needs it is skipped).
    bool CanShow(std::string_view popup);

    enum class FinishStep { AfterLostWait, ShowPlain, ShowWithMissions };
    void WaitThen(float seconds, FinishStep step);
    void RunFinishStep(std::uint32_t generation, FinishStep step);
    void ShowFinish(bool withMissions);
    void CancelPendingFinish();
    // The base's reset (no screen, no popup), and no finish left waiting.
    void OnPreReset() override;

    engine::tween::Sequence pendingFinish_;
    // Bumped by every reset and every new finish entry: a timer of an older one does nothing.
    std::uint32_t finishGeneration_ = 0;
};

}  // namespace Tavrin::Application::Controllers
