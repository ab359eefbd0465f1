/*
 * Turns changes of the game phase into changes of screen. The constructor hooks four handlers into
 * the phase machine, and entering a phase then leads to ChangeScreen. The finish entry is a chain
 * of steps: RunFinishStep decides, WaitThen puts a timer between steps, and ShowFinish makes the
 * switch. Each step carries the generation it was started under, which is how outdated ones are
 * told apart. The phase machine has to exist before this one, and the destructor takes the
 * handlers out of it again.
 */
#include "game/ui/controllers/ui_state_machine.h"

#include <memory>
#include <string_view>

#include "engine/core/load_phases.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "framework/core/subscribe_to_state.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/ui/controllers/game_facts.h"

namespace Tavrin::Application::Controllers {
namespace {

using Machine = UIStateMachine;

constexpr std::string_view kName = "Tavrin.Application.Controllers.UIStateMachine";

// The screen and popup classes of the game, in declaration order.
constexpr std::string_view kScreens[] = {"Preloader",
                                         "Menu",
                                         "NewLocationNotification",
                                         "Game",
                                         "Jetpack",
                                         "Finish",
                                         "Rate",
                                         "Store",
                                         "BaseStore",
                                         "Screen",
                                         "UnlockGliderScreen",
                                         "UnlockJetpackScreen",
                                         "UnlockParachuteScreen"};
constexpr std::string_view kPopups[] = {"Missions",     "DailyRewards",  "Settings",        "Chest",
                                        "UnlockGlider", "UnlockJetpack", "UnlockParachute", "Popup"};
constexpr StateEntry<UIState> kStates[] = {
    StateEntry<UIState>::Of<Machine::Finish>(), StateEntry<UIState>::Of<Machine::Jetpack>(),
    StateEntry<UIState>::Of<Machine::Menu>(), StateEntry<UIState>::Of<Machine::Store>(),
    StateEntry<UIState>::Of<Machine::Location>()};

std::unique_ptr<UIStateMachine>& Instance() {
    static std::unique_ptr<UIStateMachine> instance;
    return instance;
}

}  // namespace

// Changes the phase, not the screen: entering Menu runs GlobalStateMenuEnter, which then picks the
// screen and popup.
void UIStateMachine::Finish::CloseState() {
    Managers::StatesManager::ChangeGlobalState<GlobalStateMachine::Menu>();
}

UIStateMachine::UIStateMachine() : BaseUIStateMachine({kScreens, kPopups, StateTable<UIState>(kStates)}) {
    using Attributes::StateMethod;
    // Each name holds the phase and the event: "GlobalStateMenuEnter" ends up in the enter event
    // of the state "Menu", where the destructor looks for it.
    Attributes::SubscribeToGlobalStateAttribute::Subscribe(
        Managers::StatesManager::globalStateMachine(),
        {StateMethod{"GlobalStateMenuEnter", Handler<>::Of<&Machine::GlobalStateMenuEnter>(this)},
         StateMethod{"GlobalStateGameEnter", Handler<>::Of<&Machine::GlobalStateGameEnter>(this)},
         StateMethod{"GlobalStateJetpackEnter", Handler<>::Of<&Machine::GlobalStateJetpackEnter>(this)},
         StateMethod{"GlobalStateFinishEnter", Handler<>::Of<&Machine::GlobalStateFinishEnter>(this)}});
}

UIStateMachine::~UIStateMachine() {
    // The timer's callback holds a raw pointer to this machine, so it must be stopped before the
    // object goes.
    CancelPendingFinish();
    // The phase machine keeps the handlers in its states; they must not outlive this machine.
    if (BaseGlobalStateMachine::HasInstance()) {
        BaseGlobalStateMachine& phases = BaseGlobalStateMachine::GetInstance();
        // Removal works by an equal handler, built from the same method and the same object as in
        // the constructor. A handler added there needs its own drop line here.
        const auto drop = [&phases](std::string_view state, const Handler<>& handler) {
            if (phases.ContainsState(state)) phases.GetState(state).enter -= handler;
        };
        drop("Menu", Handler<>::Of<&Machine::GlobalStateMenuEnter>(this));
        drop("Game", Handler<>::Of<&Machine::GlobalStateGameEnter>(this));
        drop("Jetpack", Handler<>::Of<&Machine::GlobalStateJetpackEnter>(this));
        drop("Finish", Handler<>::Of<&Machine::GlobalStateFinishEnter>(this));
    }
}

void UIStateMachine::CreateInstance() {
    if (Instance()) return;
    // Must come before the constructor below, which subscribes to the phase machine's states.
    GlobalStateMachine::CreateInstance();
    Instance() = std::make_unique<UIStateMachine>();
    ResetRegistry::Register(kName, &DestroyInstance);
}

void UIStateMachine::RegisterLoadPhase() {
    engine::LoadPhases::Register(engine::LoadPhase::AfterCodeLoaded, std::string(kName), &CreateInstance);
}

// Leaves the holder null, so a second call does nothing and a later CreateInstance builds a new
// machine.
void UIStateMachine::DestroyInstance() {
    Instance().reset();
}

// ContainsState guards the GetState lookup. A name that matches no state gives false, so a
// misspelt popup makes its rule drop out without an error.
bool UIStateMachine::CanShow(std::string_view popup) {
    return ContainsState(popup) && GetState(popup).screen != nullptr;
}

// For example, with the location unlocked but its notice switched off, missions due but without a
// presentation, and rewards due and showable, the first two rules fail and the menu opens with
// DailyRewards. Facts of later rules are not asked once a rule holds.
void UIStateMachine::GlobalStateMenuEnter() {
    const GameFacts& facts = Facts();
    // The first rule that holds decides; the notice leads to the plain menu by itself.
    if (facts.locationUnlocked() && facts.locationNotificationEnabled())
        ChangeScreen("NewLocationNotification");
    else if (facts.missionsShowNeeded() && CanShow("Missions"))
        ChangeScreen("Menu", "Missions");
    else if (facts.rewardsShowNeeded() && CanShow("DailyRewards"))
        ChangeScreen("Menu", "DailyRewards");
    else if (facts.parachuteUnlockNeeded() && CanShow("UnlockParachute"))
        ChangeScreen("Menu", "UnlockParachute");
    else
        ChangeScreen("Menu");
}

void UIStateMachine::GlobalStateGameEnter() {
    ChangeScreen("Game");
}

void UIStateMachine::GlobalStateJetpackEnter() {
    ChangeScreen("Jetpack");
}

void UIStateMachine::GlobalStateFinishEnter() {
    // Makes any timer of an earlier finish entry outdated before this entry starts its own.
    CancelPendingFinish();
    const GameFacts& facts = Facts();
    // A win, or a loss in a vehicle, skips this wait. A loss on foot with a mission ready waits
    // twice, 1.2 s and then 1.0 s, so the finish screen comes after about 2.2 s.
    if (!facts.levelSucceed() && facts.playerOnFoot()) {
        WaitThen(kLostOnFootWait, FinishStep::AfterLostWait);
        return;
    }
    RunFinishStep(finishGeneration_, FinishStep::AfterLostWait);
}

// Also ends the chain when the game has left the Finish phase during a wait, so the finish screen
// cannot cover a later phase's screen.
void UIStateMachine::RunFinishStep(std::uint32_t generation, FinishStep step) {
    // A reset or a newer finish entry came in between.
    if (generation != finishGeneration_ || !Managers::StatesManager::IsGlobalStateFinish()) return;
    switch (step) {
        case FinishStep::AfterLostWait:
            // Asked after the first wait, not at phase entry, so the answer is the one that holds
            // now.
            if (Facts().anyMissionReady() && CanShow("Missions"))
                WaitThen(kMissionReadyWait, FinishStep::ShowWithMissions);
            else
                ShowFinish(false);
            break;
        case FinishStep::ShowPlain:
            ShowFinish(false);
            break;
        case FinishStep::ShowWithMissions:
            ShowFinish(true);
            break;
    }
}

void UIStateMachine::ShowFinish(bool withMissions) {
    // The rate screen goes back to the screen before it when it hides; replacing it here would
    // make that step close the finish screen. The switch waits until it has gone.
    if (currentStateName() == "Rate") {
        // Comes back through a Show step and not AfterLostWait, so the missions decision is kept
        // and its 1.0 s wait does not run again. This repeats every 0.1 s until the rate screen is
        // gone.
        WaitThen(kRateRecheck, withMissions ? FinishStep::ShowWithMissions : FinishStep::ShowPlain);
        return;
    }
    if (withMissions)
        ChangeScreen("Finish", "Missions");
    else
        ChangeScreen("Finish");
}

void UIStateMachine::WaitThen(float seconds, FinishStep step) {
    // Copied now and captured by value: the callback must compare the generation of its start with
    // the one current when it fires.
    const std::uint32_t generation = finishGeneration_;
    pendingFinish_.Kill();
    pendingFinish_ = engine::tween::NewSequence()
                         .AppendInterval(seconds)
                         .AppendCallback([this, generation, step] {
                             // Cleared before the step runs, because the step may call WaitThen
                             // and store a new sequence. Clearing afterwards would drop that one
                             // and make isFinishEntryPending report false too early.
                             pendingFinish_ = {};
                             RunFinishStep(generation, step);
                         })
                         .SetUnscaled(true);
}

void UIStateMachine::CancelPendingFinish() {
    // Raised even when no timer is pending. A step started under generation 3 finds 4 here and
    // returns at its first check.
    ++finishGeneration_;
    if (pendingFinish_.IsValid()) pendingFinish_.Kill();
    pendingFinish_ = {};
}

void UIStateMachine::OnPreReset() {
    BaseUIStateMachine::OnPreReset();
    CancelPendingFinish();
}

}  // namespace Tavrin::Application::Controllers
