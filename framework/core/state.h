#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "framework/core/delegate.h"
#include "framework/core/i_state_machine.h"

namespace Tavrin {

// Base of every state: a name, the machine that owns it, and five handler lists the machine
// invokes on switches and ticks.
class State {
  public:
    // Set by a machine while it constructs one of its states, so that the state's constructor
    // already sees its name, its machine and, for a hosted machine, the host.
    class Construction {
      public:
        Construction(std::string_view name, IStateMachine* machine, engine::Component* host);
        ~Construction();
        Construction(const Construction&) = delete;
        Construction& operator=(const Construction&) = delete;

      private:
        friend class State;
        std::string_view name_;
        IStateMachine* machine_;
        engine::Component* host_;
        const Construction* outer_;
    };

    State();
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    IStateMachine* GetStateMachine() const { return machine_; }
    void SetStateMachine(IStateMachine* machine) { machine_ = machine; }

    virtual void Initialize() {}
    // Calls `enter`; previousState is null when there was none.
    virtual void OnEnter(State* previousState);
    // Calls `exit`; nextState is null when there is none.
    virtual void OnExit(State* nextState);
    virtual void LogEnter(State* /*previousState*/) {}
    virtual void LogExit(State* /*nextState*/) {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();

    // Asks the machine to change to S.
    template <class S>
    void GoTo() {
        machine_->ChangeState<S>();
    }

    // The handler list with that field name ("enter", "exit", "update", "lateUpdate",
    // "fixedUpdate"), or null.
    Delegate<>* HandlerList(std::string_view fieldName);

    Delegate<> enter;
    Delegate<> exit;
    Delegate<> update;
    Delegate<> lateUpdate;
    Delegate<> fixedUpdate;

  protected:
    // The host of the hosted machine constructing this state as an H; null outside a hosted
    // construction or when the host is no H. Hosted states fill their `host` field from it.
    template <class H>
    static H* ConstructingHost() {
        return current_ ? dynamic_cast<H*>(current_->host_) : nullptr;
    }

  private:
    static inline const Construction* current_ = nullptr;

    std::string name_;
    IStateMachine* machine_ = nullptr;
};

}  // namespace Tavrin
