#pragma once

#include <string_view>

#include "framework/core/state_machine.h"

namespace Tavrin {

// A machine owned by an entity: its states come from the machine's class chain and then from the
// host's class chain, and each may fill a typed `host` field from State::ConstructingHost<>()
// while it is constructed.
template <class T>
class HostedStateMachine : public StateMachine<T> {
  public:
    static constexpr std::string_view hostFieldName = "host";

    HostedStateMachine(engine::Component* host, StateTables<T> machineTables, StateTables<T> hostTables)
        : StateMachine<T>(), host_(host) {
        this->CollectStates(machineTables, host_);
        this->CollectStates(hostTables, host_);
    }

    engine::Component* host() const { return host_; }

  private:
    engine::Component* host_;
};

}  // namespace Tavrin
