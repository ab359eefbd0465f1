/*
 * Keeps the pointer through which the one game-phase machine is reached, from the end of its base
 * construction to its destructor.
 */
#include "framework/core/base_global_state_machine.h"

namespace Tavrin {

BaseGlobalStateMachine::BaseMenu::~BaseMenu() = default;
BaseGlobalStateMachine::BaseGame::~BaseGame() = default;
BaseGlobalStateMachine::BaseFinish::~BaseFinish() = default;

BaseGlobalStateMachine::BaseGlobalStateMachine(StateTables<GlobalState> tables)
    : SingleInstance("There is could be just one global state machine."), StateMachine(tables) {
    // Set only once both bases are built, so a refused duplicate leaves the pointer alone.
    instance_ = this;
}

BaseGlobalStateMachine::~BaseGlobalStateMachine() {
    if (instance_ == this) instance_ = nullptr;
}

BaseGlobalStateMachine& BaseGlobalStateMachine::GetInstance() {
    if (instance_ == nullptr) throw Exception("There is no global state machine.");
    return *instance_;
}

}  // namespace Tavrin
