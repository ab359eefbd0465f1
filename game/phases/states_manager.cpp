#include "game/phases/states_manager.h"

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

template <class S>
bool IsPhase() {
    return BaseGlobalStateMachine::HasInstance() && BaseGlobalStateMachine::GetInstance().IsState<S>();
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

BaseGlobalStateMachine& StatesManager::globalStateMachine() {
    return BaseGlobalStateMachine::GetInstance();
}
Tavrin::Controllers::BaseUIStateMachine& StatesManager::uiStateMachine() {
    return Tavrin::Controllers::BaseUIStateMachine::GetInstance();
}

bool StatesManager::IsGlobalStateMenu() {
    return IsPhase<Machine::Menu>();
}
bool StatesManager::IsGlobalStateGame() {
    return IsPhase<Machine::Game>();
}
bool StatesManager::IsGlobalStateJetpack() {
    return IsPhase<Machine::Jetpack>();
}
bool StatesManager::IsGlobalStateFinish() {
    return IsPhase<Machine::Finish>();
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
bool StatesManager::IsUiStatePreFinish() {
    return IsUIState<UIStates::Jetpack>();
}

bool StatesManager::IsRewardsShowNeeded() {
    return Tavrin::Managers::RewardsManager::GetState() ==
               Tavrin::Managers::RewardsManager::State::Available &&
           Tavrin::Managers::RewardsManager::IsAutoShowAvailable();
}

}  // namespace Tavrin::Application::Managers
