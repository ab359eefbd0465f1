/*
 * Builds small state machines whose states belong to a host object, here a racer, and checks where
 * the states come from and when they learn their host. A machine hands its own state list and the
 * host's list to the base constructor, which creates the states. While a state is being built, it
 * picks up the host through ConstructingHost, so the racer must exist before the machine.
 */
#include "framework/core/hosted_state_machine.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/entities/base.h"

namespace {

using Tavrin::HostedStateMachine;
using Tavrin::State;
using Tavrin::StateEntry;

class Racer;

// A racer's state reaches its racer through its own typed host field, filled while it is built.
class RacerState : public State {
  protected:
    Racer* host = ConstructingHost<Racer>();

  public:
    // Copies host during construction, which works because members are initialised in declaration
    // order. Moved above host, it would read an uninitialised pointer.
    Racer* seenHost = host;
    Racer* Host() const { return host; }
};

class Idle : public RacerState {};
class Run : public RacerState {};

// Declared by the machine class: wins over the racer's state of the same name.
class MachineRun : public RacerState {};

class Racer : public Tavrin::Entities::Base {
  public:
    class Fall : public RacerState {};
    using Entry = StateEntry<RacerState>;
    static constexpr Entry kStates[] = {Entry::Of<Idle>(), Entry::Of<Fall>(), Entry::Of<Run>()};
};

class RacerMachine : public HostedStateMachine<RacerState> {
  public:
    using Entry = StateEntry<RacerState>;
    static constexpr Entry kStates[] = {Entry::Of<MachineRun>()};
    explicit RacerMachine(Racer* racer) : HostedStateMachine(racer, {kStates}, {Racer::kStates}) {}
};

TEST(HostedStateMachine, FindsTheHostsStatesAndFillsTheirHostBeforeTheirConstructorRuns) {
    Racer racer;
    RacerMachine machine(&racer);
    EXPECT_EQ(machine.host(), &racer);
    // Three names come from Racer::kStates and the last from the machine's own list, so both
    // sources are covered.
    for (const char* name : {"Idle", "Fall", "Run", "MachineRun"}) {
        ASSERT_TRUE(machine.ContainsState(name)) << name;
        EXPECT_EQ(machine.GetState(name).seenHost, &racer) << name;
    }
    machine.Init<Racer::Fall>();
    EXPECT_EQ(machine.currentState()->Host(), &racer);
}

class RunLater : public RacerState {};
class ClashingMachine : public HostedStateMachine<RacerState> {
  public:
    // Shares its plain name with the Run at namespace scope, which Racer lists, so two entries
    // compete for "Run".
    class Run : public RacerState {};
    using Entry = StateEntry<RacerState>;
    static constexpr Entry kStates[] = {Entry::Of<Run>()};
    explicit ClashingMachine(Racer* racer) : HostedStateMachine(racer, {kStates}, {Racer::kStates}) {}
};

TEST(HostedStateMachine, MachineClassStatesComeBeforeTheHosts) {
    Racer racer;
    ClashingMachine machine(&racer);
    // Both classes answer to the same name, so only the dynamic type tells which entry was used.
    EXPECT_NE(dynamic_cast<ClashingMachine::Run*>(&machine.GetState("Run")), nullptr);
}

}  // namespace
