#pragma once

#include "framework/core/state.h"

namespace Tavrin {

// A state of the game-phase machine.
class GlobalState : public State {
  public:
    virtual void Next() {}
    void LogEnter(State* previousState) override;
    void LogExit(State* nextState) override;
};

}  // namespace Tavrin
