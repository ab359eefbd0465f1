/*
 * Runs a state's handler lists and passes construction context to new states through a shared
 * static pointer. Construction sets that pointer, State's constructor reads it, and the destructor
 * restores the outer one, so nested constructions must end innermost first.
 */
#include "framework/core/state.h"

namespace Tavrin {

State::Construction::Construction(std::string_view name, IStateMachine* machine, engine::Component* host)
    : name_(name), machine_(machine), host_(host), outer_(State::current_) {
    State::current_ = this;
}

State::Construction::~Construction() {
    State::current_ = outer_;
}

State::State() {
    // Outside a Construction the name stays empty and the machine null.
    if (current_ == nullptr) return;
    name_ = std::string(current_->name_);
    machine_ = current_->machine_;
}

void State::OnEnter(State* /*previousState*/) {
    enter.Invoke();
}

void State::OnExit(State* /*nextState*/) {
    exit.Invoke();
}

void State::Update() {
    update.Invoke();
}

void State::LateUpdate() {
    lateUpdate.Invoke();
}

void State::FixedUpdate() {
    fixedUpdate.Invoke();
}

// Matching is exact and case-sensitive; the pointer lives as long as this state.
Delegate<>* State::HandlerList(std::string_view fieldName) {
    if (fieldName == "enter") return &enter;
    if (fieldName == "exit") return &exit;
    if (fieldName == "update") return &update;
    if (fieldName == "lateUpdate") return &lateUpdate;
    if (fieldName == "fixedUpdate") return &fixedUpdate;
    return nullptr;
}

}  // namespace Tavrin
