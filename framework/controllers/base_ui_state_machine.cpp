/*
 * Keeps one current screen and a stack of popups over it, all of them states found by name.
 * Changing the screen closes the popups, newest first; showing a popup pushes it and then enters
 * it. Listeners hear of openings and screen changes through stateChanging, and of
 * CloseCurrentPopup through stateUpdated. The constructor fills the state table, which LinkToState
 * needs before it can tie a presentation's callbacks to a state.
 */
#include "framework/controllers/base_ui_state_machine.h"

#include <memory>
#include <utility>

#include "framework/core/state_subscriptions.h"

namespace Tavrin {

// The machine is looked up at each call, because it may not exist yet or any more; null says so.
const StateSubscriptions::Machine StateSubscriptions::kUIState{
    "UIState", []() -> IStateMachine* {
        return Controllers::BaseUIStateMachine::HasInstance()
                   ? &Controllers::BaseUIStateMachine::GetInstance()
                   : nullptr;
    }};

}  // namespace Tavrin

namespace Tavrin::Controllers {

BaseUIStateMachine::BaseUIStateMachine(const UIClassTables& tables)
    : SingleInstance("There is could be just one ui state machine."), StateMachine() {
    CollectStates(tables);
    // Set last: if CollectStates throws, the destructor does not run and instance_ would be left
    // pointing at a dead object.
    instance_ = this;
}

BaseUIStateMachine::~BaseUIStateMachine() {
    if (instance_ == this) instance_ = nullptr;
}

BaseUIStateMachine& BaseUIStateMachine::GetInstance() {
    if (instance_ == nullptr) throw Exception("There is no ui state machine.");
    return *instance_;
}

void BaseUIStateMachine::CollectStates(const UIClassTables& tables) {
    for (std::string_view name : tables.screens) {
        screenNames_.emplace_back(name);
        AddPlainState(name);
    }
    for (std::string_view name : tables.popups) {
        popupNames_.emplace_back(name);
        AddPlainState(name);
    }
    // Must come after the plain states: AddPlainState throws when a name cannot be registered,
    // while the assignment below overwrites.
    for (const StateEntry<UIState>& entry : tables.states) {
        if (entry.isAbstract) continue;
        // A state class of a screen's name replaces its plain state; any other adds a state.
        states()[std::string(entry.name)] = CreateState(entry, nullptr);
    }
}

void BaseUIStateMachine::AddPlainState(std::string_view name) {
    auto state = std::make_unique<UIState>();
    state->SetName(std::string(name));
    state->SetStateMachine(this);
    if (!RegisterState(name, std::move(state)))
        throw Exception("Two screen or popup classes are named " + std::string(name));
}

void BaseUIStateMachine::NotifyChanging(std::string_view popup) {
    // A copy: a listener that switches the screen must not change the name under the others.
    const std::string screen = currentStateName();
    stateChanging.Invoke(screen, popup);
}

void BaseUIStateMachine::ChangeScreen(std::string_view screen) {
    CloseAllPopups();
    SwitchToState(screen, Regular, true);
    NotifyChanging(kNoPopup);
}

void BaseUIStateMachine::ChangeScreen(std::string_view screen, std::string_view popup) {
    CloseAllPopups();
    SwitchToState(screen, Regular, true);
    // ShowPopup notifies with both the new screen and the popup, so no NotifyChanging call is
    // needed here.
    ShowPopup(popup);
}

void BaseUIStateMachine::ShowPopup(std::string_view popup) {
    UIState& state = GetState(popup);
    State* previous = popupsStack_.empty() ? static_cast<State*>(currentState()) : popupsStack_.back();
    // Listeners are told before the push, so they still see the old stack; OnEnter runs after it
    // and gets what was on top before.
    NotifyChanging(state.GetName());
    popupsStack_.push_back(&state);
    state.OnEnter(previous);
}

void BaseUIStateMachine::CloseCurrentPopup() {
    if (popupsStack_.empty()) return;
    UIState* closed = popupsStack_.back();
    // Popped before the event and OnExit, so both see the stack without it. With A under B,
    // closing B reports A and hands A to B's OnExit.
    popupsStack_.pop_back();
    UIState* top = popupsStack_.empty() ? nullptr : popupsStack_.back();
    const std::string screen = currentStateName();
    stateUpdated.Invoke(screen, top != nullptr ? std::string_view(top->GetName()) : kNoPopup);
    closed->OnExit(top);
}

void BaseUIStateMachine::CloseAllPopups() {
    // Taken out first, so a popup opened by an exit handler stays open instead of being dropped
    // without its exit.
    std::vector<UIState*> open;
    open.swap(popupsStack_);
    // Raises no event of its own; the callers notify after changing the screen.
    for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->OnExit(nullptr);
}

void BaseUIStateMachine::BackToPreviousScreen() {
    CloseAllPopups();
    if (UIState* screen = currentState()) screen->CloseState();
    NotifyChanging(kNoPopup);
}

// Unlike in ChangeScreen, the switch comes first, so the popups' exit handlers run after it.
void BaseUIStateMachine::ChangeState(std::string_view stateName) {
    SwitchToState(stateName, Regular, true);
    CloseAllPopups();
    NotifyChanging(kNoPopup);
}

void BaseUIStateMachine::LinkToState(const PresentationLink& link) {
    if (!ContainsState(link.className))
        throw Exception("Link is impossible. There is no state " + std::string(link.className));
    UIState& state = GetState(link.className);
    // Callbacks are added to those already there, while screen and backPressed are replaced;
    // BackButton::Press reads these two.
    state.enter += link.show;
    state.exit += link.hide;
    state.screen = link.presentation;
    state.backPressed = link.back;
}

}  // namespace Tavrin::Controllers
