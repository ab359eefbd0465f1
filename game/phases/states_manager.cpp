/*
 * Answers which global phase or UI state is current, and drives both state machines from events.
 * Its handlers put the global machine into Menu after a reset, update both machines and move Game
 * on to Jetpack when the player finishes. Phase questions go through cached answers keyed by a
 * change counter, while UI questions ask the UI machine directly.
 */
#include "game/phases/states_manager.h"

#include <cstdint>
#include <string_view>

#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/rewards_manager.h"
#include "game/events.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/ui_states.h"
#include "game/racer_events.h"

namespace Tavrin::Application::Managers {

namespace {

using Machine = Controllers::GlobalStateMachine;

// The phase questions are asked many times a frame; their answers are worked out again only once a
// phase machine was made or changed its phase.
struct PhaseAnswers {
    // All bits set, which no real count is expected to reach, so the first question fills in the
    // answers even if the counter still reads 0.
    std::uint64_t stateChanges = ~std::uint64_t{0};
    bool menu = false, game = false, jetpack = false, finish = false;
};

// Call only while a machine exists, since a stale cache is refilled through GetInstance. With 7
// stored and the counter at 7 the old answers are returned; at 8 all four are asked again.
const PhaseAnswers& CurrentPhase() {
    static PhaseAnswers answers;
    const std::uint64_t changes = StateMachine<GlobalState>::stateChanges();
    if (answers.stateChanges == changes) return answers;
    const BaseGlobalStateMachine& machine = BaseGlobalStateMachine::GetInstance();
    answers = {.stateChanges = changes,
               .menu = machine.IsState<Machine::Menu>(),
               .game = machine.IsState<Machine::Game>(),
               .jetpack = machine.IsState<Machine::Jetpack>(),
               .finish = machine.IsState<Machine::Finish>()};
    return answers;
}

// The flag to read is chosen at compile time. The HasInstance test comes first because the cache
// may still hold the answers of a destroyed machine; without a machine each phase question is
// false.
template <bool PhaseAnswers::*answer>
bool IsPhase() {
    return BaseGlobalStateMachine::HasInstance() && CurrentPhase().*answer;
}

template <class S>
bool IsUIState() {
    return Tavrin::Controllers::BaseUIStateMachine::HasInstance() &&
           Tavrin::Controllers::BaseUIStateMachine::GetInstance().IsState<S>();
}

void OnPostReset() {
    if (BaseGlobalStateMachine::HasInstance()) BaseGlobalStateMachine::GetInstance().Init<Machine::Menu>();
}

void UpdateGlobal() {
    if (BaseGlobalStateMachine::HasInstance()) BaseGlobalStateMachine::GetInstance().Update();
}

void UpdateUI() {
    if (Tavrin::Controllers::BaseUIStateMachine::HasInstance())
        Tavrin::Controllers::BaseUIStateMachine::GetInstance().Update();
}

// Only a race in progress finishes: a finish reported after the race was lost (or in the menu)
// must not start the slow-motion flight.
void OnPlayerFinished(Entities::Player* /*player*/) {
    // Once the machine is in Jetpack, a second report fails this test too, so the flight is not
    // started again.
    if (StatesManager::IsGlobalStateGame()) StatesManager::ChangeGlobalState<Machine::Jetpack>();
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        "Tavrin.Application.Managers.StatesManager",
        {Subscriptions::On(Tavrin::Events::PostReset, &OnPostReset),
         Subscriptions::On(Tavrin::Events::Update, &UpdateGlobal),
         Subscriptions::On(Tavrin::Events::Update, &UpdateUI),
         Subscriptions::On(Application::RacerEvents::PlayerFinished, &OnPlayerFinished)});
    return handlers;
}

// Nothing but its handlers.
struct State {};
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void StatesManager::EnsureInitialized() {
    Manager::Start(kManager);
}

// Unlike the questions below, this makes no HasInstance check, so the caller must know that a
// machine exists.
BaseGlobalStateMachine& StatesManager::globalStateMachine() {
    return BaseGlobalStateMachine::GetInstance();
}
Tavrin::Controllers::BaseUIStateMachine& StatesManager::uiStateMachine() {
    return Tavrin::Controllers::BaseUIStateMachine::GetInstance();
}

bool StatesManager::IsGlobalStateMenu() {
    return IsPhase<&PhaseAnswers::menu>();
}
bool StatesManager::IsGlobalStateGame() {
    return IsPhase<&PhaseAnswers::game>();
}
bool StatesManager::IsGlobalStateJetpack() {
    return IsPhase<&PhaseAnswers::jetpack>();
}
bool StatesManager::IsGlobalStateFinish() {
    return IsPhase<&PhaseAnswers::finish>();
}
bool StatesManager::IsUIStateMenu() {
    return IsUIState<UIStates::Menu>();
}
bool StatesManager::IsUIStateStore() {
    return IsUIState<UIStates::Store>();
}
bool StatesManager::IsUIStateFinish() {
    return IsUIState<UIStates::Finish>();
}
// Pre-finish is the UI's Jetpack state.
bool StatesManager::IsUiStatePreFinish() {
    return IsUIState<UIStates::Jetpack>();
}

// Auto-show is asked about only when the rewards are Available.
bool StatesManager::IsRewardsShowNeeded() {
    return Tavrin::Managers::RewardsManager::GetState() ==
               Tavrin::Managers::RewardsManager::State::Available &&
           Tavrin::Managers::RewardsManager::IsAutoShowAvailable();
}

}  // namespace Tavrin::Application::Managers
