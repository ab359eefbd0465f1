#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/handler.h"
#include "framework/core/i_state_machine.h"
#include "framework/core/subscribe_to_state.h"

namespace Tavrin {

// A manager's state handlers, declared once by their names "<prefix><State><Event>", e.g.
// {"GlobalStateGameEnter", &LevelsManager::PerformLevelStart}. A name that misses the prefix or
// ends in no event word of a state fails where the list is declared; a state the machine lacks
// fails at Bind(), before anything is bound. Both messages name the manager and the handler, so a
// misspelt handler stops start-up instead of never running.
//
// The handlers live in the machine's states, so a destroyed machine takes them along; Unbind()
// removes them from the machine running now, if any, and never keeps a pointer into one.
class StateSubscriptions {
  public:
    // A family of state handlers: the prefix of their names and the machine they bind to.
    struct Machine {
        std::string_view prefix;
        IStateMachine* (*current)();  // null while there is none
    };
    // The game-phase machine: "GlobalState<State><Event>".
    static const Machine kGlobalState;
    // The UI machine: "UIState<State><Event>". Defined beside the UI machine, a layer above.
    static const Machine kUIState;

    StateSubscriptions(std::string_view owner, const Machine& machine,
                       std::initializer_list<Attributes::StateMethod> methods);
    StateSubscriptions(const StateSubscriptions&) = delete;
    StateSubscriptions& operator=(const StateSubscriptions&) = delete;

    // Appends every handler, in list order, to its list in the machine running now; bound
    // already, it is unbound first, so a handler is never bound twice.
    void Bind();
    // Removes every handler from the machine running now; nothing when there is none.
    void Unbind();
    bool bound() const { return bound_; }

    const std::string& owner() const { return owner_; }

  private:
    struct Entry {
        std::string name;
        Attributes::StateMethodName split;
        Handler<> handler;
    };

    IStateMachine& RunningMachine() const;

    std::string owner_;
    Machine machine_;
    std::vector<Entry> entries_;
    bool bound_ = false;
};

}  // namespace Tavrin
