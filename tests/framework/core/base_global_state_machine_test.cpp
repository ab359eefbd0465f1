/*
 * Checks that at most one global state machine exists at a time and that construction and
 * destruction keep that claim balanced. Building a GameMachine takes the slot that GetInstance
 * reads and adds one PreReset subscription; leaving scope gives both back. The tests therefore put
 * machines in blocks and check the shared state after each block ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/base_global_state_machine.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"

namespace {

using Tavrin::BaseGlobalStateMachine;
using Tavrin::GlobalState;
using Tavrin::StateEntry;

class GameMachine : public BaseGlobalStateMachine {
  public:
    class Menu : public BaseMenu {};
    class Game : public BaseGame {};
    class Finish : public BaseFinish {};

    // BaseMenu is listed on purpose: the machine must drop it while collecting, so
    // ContainsState("BaseMenu") is false although the table holds it.
    static constexpr StateEntry<GlobalState> kStates[] = {
        StateEntry<GlobalState>::Of<Menu>(), StateEntry<GlobalState>::Of<Game>(),
        StateEntry<GlobalState>::Of<Finish>(), StateEntry<GlobalState>::Of<BaseMenu>()};
    // Collecting this table throws an error whose text contains "generic", which makes the
    // constructor fail partway.
    static constexpr StateEntry<GlobalState> kBroken[] = {{"Broken<int>", false, true, nullptr}};

    GameMachine() : BaseGlobalStateMachine({kStates}) {}
    explicit GameMachine(bool broken)
        : BaseGlobalStateMachine({broken ? Tavrin::StateTable<GlobalState>(kBroken)
                                         : Tavrin::StateTable<GlobalState>(kStates)}) {}
};

// Takes a plain function pointer, so only lambdas without captures fit. An exception of another
// type passes through and fails the test.
std::string FailureOf(void (*action)()) {
    try {
        action();
    } catch (const Tavrin::Exception& e) {
        return e.what();
    }
    return "no failure";
}

TEST(BaseGlobalStateMachine, TheOneMachineCollectsItsPhasesButNotTheAbstractBases) {
    EXPECT_EQ(FailureOf([] { BaseGlobalStateMachine::GetInstance(); }), "There is no global state machine.");
    {
        GameMachine machine;
        EXPECT_EQ(&BaseGlobalStateMachine::GetInstance(), &machine);
        EXPECT_TRUE(machine.ContainsState("Menu"));
        EXPECT_TRUE(machine.ContainsState("Finish"));
        EXPECT_FALSE(machine.ContainsState("BaseMenu"));
        machine.Init<GameMachine::Menu>();
        machine.ChangeState<GameMachine::Game>();
        EXPECT_TRUE(machine.IsState<BaseGlobalStateMachine::BaseGame>());
    }
    EXPECT_FALSE(BaseGlobalStateMachine::HasInstance());
}

TEST(BaseGlobalStateMachine, ARefusedOrFailedMachineLeavesNoSubscriptionAndNoClaim) {
    // Counted as a baseline because the event is shared by the process; the checks below compare
    // against it rather than against zero.
    const std::size_t subscribers = Tavrin::Events::PreReset.subscribers().size();
    {
        GameMachine first;
        EXPECT_EQ(FailureOf([] { GameMachine second; }), "There is could be just one global state machine.");
        EXPECT_EQ(Tavrin::Events::PreReset.subscribers().size(), subscribers + 1);
        EXPECT_EQ(&BaseGlobalStateMachine::GetInstance(), &first);
    }
    EXPECT_EQ(Tavrin::Events::PreReset.subscribers().size(), subscribers);

    // A collection that fails gives the slot back.
    EXPECT_NE(FailureOf([] { GameMachine broken(true); }).find("generic"), std::string::npos);
    EXPECT_EQ(Tavrin::Events::PreReset.subscribers().size(), subscribers);
    // Construction succeeds only if the failed machine above no longer holds the slot.
    GameMachine again;
    EXPECT_EQ(&BaseGlobalStateMachine::GetInstance(), &again);
}

}  // namespace
