/*
 * Checks a manager's table of state handlers once, when it is built, then adds it to or takes it
 * from whichever machine is running. The constructor cuts each name into a state and an event word
 * and keeps them with the handler; Bind() and Unbind() walk those entries. The machine is looked
 * up anew on each call, and bound_ tells whether there is anything to remove.
 */
#include "framework/core/state_subscriptions.h"

#include "framework/core/base_global_state_machine.h"
#include "framework/core/exception.h"
#include "framework/core/state.h"

namespace Tavrin {

namespace {

// Asks HasInstance() first so that having no machine reads as null, which Bind() turns into an
// exception and Unbind() into an early return.
IStateMachine* RunningGlobalMachine() {
    return BaseGlobalStateMachine::HasInstance() ? &BaseGlobalStateMachine::GetInstance() : nullptr;
}

}  // namespace

const StateSubscriptions::Machine StateSubscriptions::kGlobalState{"GlobalState", &RunningGlobalMachine};

StateSubscriptions::StateSubscriptions(std::string_view owner, const Machine& machine,
                                       std::initializer_list<Attributes::StateMethod> methods)
    : owner_(owner), machine_(machine) {
    State probe;  // answers which handler lists an event word names
    for (const Attributes::StateMethod& method : methods) {
        const std::string name(method.name);
        // Always throws, so the checks after the first may dereference split.
        const auto fail = [&](const std::string& reason) {
            throw Exception(owner_ + ": state handler " + name + " " + reason);
        };
        const std::optional<Attributes::StateMethodName> split =
            Attributes::SplitStateMethodName(method.name, machine_.prefix);
        if (!split) fail("does not start with " + std::string(machine_.prefix) + ".");
        // "GlobalStateEnter" leaves the single word "Enter", which is taken as the event, so the
        // state is empty.
        if (split->state.empty()) fail("names no state.");
        if (probe.HandlerList(split->list()) == nullptr)
            fail("ends in " + (split->event.empty() ? std::string("nothing") : split->event) +
                 ", not in Enter, Exit or Update.");
        if (!method.handler) fail("has no handler.");
        entries_.push_back({name, *split, method.handler});
    }
}

IStateMachine& StateSubscriptions::RunningMachine() const {
    IStateMachine* machine = machine_.current();
    if (machine == nullptr)
        throw Exception(owner_ + ": no " + std::string(machine_.prefix) + " machine to bind handlers to.");
    return *machine;
}

void StateSubscriptions::Bind() {
    IStateMachine& machine = RunningMachine();
    // Checked before Unbind(), so a throw here leaves an earlier binding in place.
    for (const Entry& entry : entries_) {
        if (!machine.ContainsState(entry.split.state))
            throw Exception(owner_ + ": state handler " + entry.name + " names the state " +
                            entry.split.state + ", which the machine does not have.");
    }
    Unbind();
    for (const Entry& entry : entries_)
        *machine.GetState(entry.split.state).HandlerList(entry.split.list()) += entry.handler;
    bound_ = true;
}

void StateSubscriptions::Unbind() {
    if (!bound_) return;
    // Cleared before the lookup: when the machine is gone its states took the handlers along, and
    // this still counts as unbound.
    bound_ = false;
    IStateMachine* machine = machine_.current();
    if (machine == nullptr) return;
    for (const Entry& entry : entries_) {
        // The machine running now may not be the one bound to, so its states are checked again.
        if (!machine->ContainsState(entry.split.state)) continue;
        *machine->GetState(entry.split.state).HandlerList(entry.split.list()) -= entry.handler;
    }
}

}  // namespace Tavrin
