#pragma once

#include "framework/core/exception.h"
#include "framework/core/global_state.h"
#include "framework/core/state_machine.h"

namespace Tavrin {

namespace Detail {

// Claims the one slot of an application-wide machine. Listed as the machine's first base, it
// runs before the state machine subscribes to anything, so a refused second machine leaves no
// handler behind; the slot is given back when the machine (or a failed construction) goes away.
template <class Tag>
class SingleInstance {
  public:
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

  protected:
    explicit SingleInstance(const char* duplicateMessage) {
        if (claimed_) throw Exception(duplicateMessage);
        claimed_ = true;
    }
    ~SingleInstance() { claimed_ = false; }

  private:
    static inline bool claimed_ = false;
};

}  // namespace Detail

// The game-phase machine's base: one instance for the process, reached through GetInstance().
// The concrete machine hands over the state tables of its class chain, most derived first.
class BaseGlobalStateMachine : private Detail::SingleInstance<BaseGlobalStateMachine>,
                               public StateMachine<GlobalState> {
  public:
    // Phase bases the concrete states derive from; abstract, so never registered themselves.
    class BaseMenu : public GlobalState {
      public:
        ~BaseMenu() override = 0;
    };
    class BaseGame : public GlobalState {
      public:
        ~BaseGame() override = 0;
    };
    class BaseFinish : public GlobalState {
      public:
        ~BaseFinish() override = 0;
    };

    ~BaseGlobalStateMachine() override;

    // The machine; fails when none exists.
    static BaseGlobalStateMachine& GetInstance();
    static bool HasInstance() { return instance_ != nullptr; }

  protected:
    // Fails when a global machine already exists, before subscribing or collecting anything.
    explicit BaseGlobalStateMachine(StateTables<GlobalState> tables);

  private:
    static inline BaseGlobalStateMachine* instance_ = nullptr;
};

}  // namespace Tavrin
