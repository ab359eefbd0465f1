/*
 * Tests handler lists that attach plain functions to the states of a global machine by reading the
 * handler names. A name is made of a prefix, a state and a moment, and the spelling is checked
 * when the list is declared. Whether the state exists is checked later, in Bind, which needs a
 * living machine. The functions record their calls in a shared vector while the machine is played
 * through its states.
 */
#include "framework/core/state_subscriptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/base_global_state_machine.h"
#include "framework/core/exception.h"

namespace {

using Tavrin::BaseGlobalStateMachine;
using Tavrin::GlobalState;
using Tavrin::StateEntry;
using Tavrin::StateSubscriptions;

class Phases : public BaseGlobalStateMachine {
  public:
    class Menu : public BaseMenu {};
    class Game : public BaseGame {};
    class ChestRoom : public GlobalState {};

    static constexpr StateEntry<GlobalState> kStates[] = {StateEntry<GlobalState>::Of<Menu>(),
                                                          StateEntry<GlobalState>::Of<Game>(),
                                                          StateEntry<GlobalState>::Of<ChestRoom>()};
    Phases() : BaseGlobalStateMachine({kStates}) {}
};

std::vector<std::string> calls;
void GameEnter() {
    calls.push_back("game enter");
}
void GameEnterToo() {
    calls.push_back("game enter too");
}
void ChestUpdate() {
    calls.push_back("chest update");
}

// Returns the message of the framework's exception, or a fixed text when nothing was thrown. The
// parameter is a plain function pointer, so only lambdas without captures can be passed.
std::string FailureOf(void (*action)()) {
    try {
        action();
    } catch (const Tavrin::Exception& e) {
        return e.what();
    }
    return "no failure";
}

class StateSubscriptionsTest : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }

    // The list is a function-local static shared by the tests, so its bound state carries over
    // from one to the next. Tests that bind it also unbind it, or let the machine go away first.
    static StateSubscriptions& Handlers() {
        // "GlobalStateChestRoomUpdate" splits into the prefix GlobalState, the state ChestRoom and
        // the moment Update. Two handlers share one name to show that they are both kept, in list
        // order.
        static StateSubscriptions handlers("Test.Manager", StateSubscriptions::kGlobalState,
                                           {{"GlobalStateGameEnter", &GameEnter},
                                            {"GlobalStateChestRoomUpdate", &ChestUpdate},
                                            {"GlobalStateGameEnter", &GameEnterToo}});
        return handlers;
    }
    // Passes through the states that have handlers: entering Game triggers its enter handlers, and
    // the single Update happens in ChestRoom.
    static void Play(Phases& machine) {
        machine.Init<Phases::Menu>();
        machine.ChangeState<Phases::Game>();
        machine.ChangeState<Phases::ChestRoom>();
        machine.Update();
    }
};

struct MisspeltCase {
    const char* name;
    const char* message;
};

class MisspeltHandler : public testing::TestWithParam<MisspeltCase> {};

TEST_P(MisspeltHandler, FailsWhereTheListIsDeclaredNamingTheManagerAndTheHandler) {
    try {
        StateSubscriptions handlers("Test.Manager", StateSubscriptions::kGlobalState,
                                    {{GetParam().name, &GameEnter}});
        FAIL() << "declared";
    } catch (const Tavrin::Exception& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Each name breaks a different part: the prefix lacks a letter, the ending is not a known moment,
// or nothing remains between prefix and ending.
INSTANTIATE_TEST_SUITE_P(
    Names, MisspeltHandler,
    testing::Values(
        MisspeltCase{"GlobalStatGameEnter",
                     "Test.Manager: state handler GlobalStatGameEnter does not start with GlobalState."},
        MisspeltCase{
            "GlobalStateGameEntr",
            "Test.Manager: state handler GlobalStateGameEntr ends in Entr, not in Enter, Exit or Update."},
        MisspeltCase{"GlobalStateEnter", "Test.Manager: state handler GlobalStateEnter names no state."}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StateSubscriptionsTest, BindsInListOrderOnceHoweverOftenAndUnbindsThemAll) {
    Phases machine;
    Handlers().Bind();
    // Binding a second time must add nothing; otherwise the calls below would appear twice.
    Handlers().Bind();
    EXPECT_TRUE(Handlers().bound());
    Play(machine);
    EXPECT_EQ(calls, (std::vector<std::string>{"game enter", "game enter too", "chest update"}));

    Handlers().Unbind();
    EXPECT_FALSE(Handlers().bound());
    calls.clear();
    Play(machine);
    EXPECT_TRUE(calls.empty());
}

TEST_F(StateSubscriptionsTest, AStateTheMachineLacksFailsTheBindBeforeAnythingIsBound) {
    // Static so that the captureless lambda below can use it. The valid entry stands first, so a
    // Bind that attached handlers while still checking would leave one on Game.
    static StateSubscriptions handlers(
        "Test.Manager", StateSubscriptions::kGlobalState,
        {{"GlobalStateGameEnter", &GameEnter}, {"GlobalStateGamEnter", &GameEnter}});
    Phases machine;
    EXPECT_EQ(
        FailureOf([] { handlers.Bind(); }),
        "Test.Manager: state handler GlobalStateGamEnter names the state Gam, which the machine does not "
        "have.");
    EXPECT_FALSE(handlers.bound());
    // The count of zero shows that the valid entry was not attached either.
    EXPECT_EQ(machine.GetState("Game").enter.size(), 0u);
}

TEST_F(StateSubscriptionsTest, AMachineGoneTookTheHandlersAlongAndTheNextOneStartsBare) {
    // No machine exists at this point in the test, so Bind has nothing to attach to and says so.
    EXPECT_EQ(FailureOf([] { Handlers().Bind(); }),
              "Test.Manager: no GlobalState machine to bind handlers to.");
    {
        Phases first;
        // Bound to a machine that is destroyed at the end of this block, without an Unbind in
        // between.
        Handlers().Bind();
    }
    Phases second;
    Handlers().Unbind();  // nothing to take away, and no stale list touched
    Play(second);
    EXPECT_TRUE(calls.empty());
    // Binding works again after the first machine's end, so the list no longer counts as bound to
    // it.
    Handlers().Bind();
    Play(second);
    EXPECT_EQ(calls, (std::vector<std::string>{"game enter", "game enter too", "chest update"}));
    Handlers().Unbind();
}

}  // namespace
