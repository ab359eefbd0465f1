#pragma once

#include <string_view>

#include "framework/core/type_name.h"

namespace Tavrin {

class State;

// What a state sees of its machine. States are keyed by their bare class name.
class IStateMachine {
  public:
    virtual ~IStateMachine() = default;

    // Makes the named state current without leaving the old one, and restarts the history.
    virtual void Init(std::string_view stateName) = 0;
    template <class S>
    void Init() {
        Init(BareTypeName<S>());
    }

    // A regular switch that remembers the state it leaves.
    virtual void ChangeState(std::string_view stateName) = 0;
    template <class S>
    void ChangeState() {
        ChangeState(BareTypeName<S>());
    }

    // Back to the state remembered last; nothing when there is none.
    virtual void BackToPreviousState() = 0;

    virtual bool ContainsState(std::string_view stateName) const = 0;

    // The registered state of that name; fails when there is none.
    virtual State& GetState(std::string_view stateName) = 0;
    template <class S>
    S& GetState() {
        return GetState<S>(BareTypeName<S>());
    }
    // Fails with std::bad_cast when the state is not an S.
    template <class S>
    S& GetState(std::string_view stateName) {
        return dynamic_cast<S&>(GetState(stateName));
    }
};

}  // namespace Tavrin
