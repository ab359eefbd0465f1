/*
 * Drives state machines through starting, switching, going back and resetting, and compares the
 * exact sequence of enter and exit calls. Logging states write to a shared journal, which tests
 * clear just before the step they care about. Other tests cover the handler lists on a state, how
 * state lists are merged when a machine is built, and the machine's own subscription to the
 * PreReset event. A machine builds its states in its constructor and needs Init before the usual
 * switches.
 */
#include "framework/core/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/core/ui_state.h"

namespace {

using Tavrin::Exception;
using Tavrin::State;
using Tavrin::StateEntry;
using Tavrin::StateMachine;

std::string journal;

// Writes "+Name(previous)" on enter and "-Name(next)" on exit.
class LoggedState : public State {
  public:
    // Writes to the journal before calling the base method, which runs the subscribed handlers.
    // The entry therefore comes ahead of anything a handler causes, and the nested switch test
    // depends on that order.
    void OnEnter(State* previous) override {
        journal += "+" + GetName() + "(" + (previous ? previous->GetName() : "") + ")";
        State::OnEnter(previous);
    }
    void OnExit(State* next) override {
        journal += "-" + GetName() + "(" + (next ? next->GetName() : "") + ")";
        State::OnExit(next);
    }
};

class A : public LoggedState {};
class B : public LoggedState {};
class C : public LoggedState {};
class D : public LoggedState {};
class E : public LoggedState {};
// Derives from C so that checks by kind and checks by exact class give different answers.
class SubOfC : public C {};

class Phases : public StateMachine<LoggedState> {
  public:
    using Entry = StateEntry<LoggedState>;
    static constexpr Entry kStates[] = {Entry::Of<A>(), Entry::Of<B>(), Entry::Of<C>(),
                                        Entry::Of<D>(), Entry::Of<E>(), Entry::Of<SubOfC>()};
    Phases() : StateMachine({kStates}) {}
};

// Lists the history from oldest to newest. An entry can be null, when a switch was made while
// there was no current state, and shows as "-".
std::vector<std::string> HistoryNames(const Phases& machine) {
    std::vector<std::string> names;
    for (const auto* state : machine.statesHistory()) names.push_back(state ? state->GetName() : "-");
    return names;
}

class StateMachineTest : public testing::Test {
  protected:
    void SetUp() override { journal.clear(); }
    Phases machine;
};

TEST_F(StateMachineTest, InitEntersWithoutExitAndRestartsTheHistory) {
    machine.Init<A>();
    machine.ChangeState<B>();
    // Drops the entries of the first start and switch, so the journal holds only what the second
    // Init does.
    journal.clear();
    machine.Init<C>();
    EXPECT_EQ(journal, "+C()");  // B gets no exit
    EXPECT_EQ(machine.currentStateName(), "C");
    // Init leaves the started state itself in the history, and the entries from before are gone.
    EXPECT_EQ(HistoryNames(machine), (std::vector<std::string>{"C"}));
    try {
        machine.Init("Z");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Machine [Phases] does not have state [Z]");
    }
}

TEST_F(StateMachineTest, HistoryKeepsThreeAndGoingBackWalksIt) {
    machine.Init<A>();
    // Each switch saves the state being left, after the A that Init put there. The list grows to
    // A, A, B, and then the oldest entry is dropped: A, B, C and finally B, C, D.
    for (auto name : {"B", "C", "D", "E"}) machine.ChangeState(name);
    EXPECT_EQ(HistoryNames(machine), (std::vector<std::string>{"B", "C", "D"}));
    journal.clear();
    machine.ChangeToPreviousState();
    machine.BackToPreviousState();
    machine.ChangeToPreviousState();
    // Each step back takes the newest entry and saves nothing, so three steps go E to D, D to C
    // and C to B. Both method names are mixed here to show that they act alike.
    EXPECT_EQ(journal, "-E(D)+D(E)-D(C)+C(D)-C(B)+B(C)");
    EXPECT_TRUE(machine.statesHistory().empty());

    // Nothing left to go back to: a fourth step back fails, and the machine stays where it is.
    journal.clear();
    try {
        machine.ChangeToPreviousState();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "There is no state machines previous states");
    }
    EXPECT_THROW(machine.BackToPreviousState(), Exception);
    EXPECT_EQ(machine.currentStateName(), "B");
    EXPECT_EQ(journal, "");
}

TEST_F(StateMachineTest, SwitchingToTheCurrentStateOnlyGrowsTheHistory) {
    machine.Init<A>();
    journal.clear();
    machine.ChangeState<A>();
    EXPECT_EQ(journal, "");
    // One A comes from Init and the other from the switch. Saving happens even though no exit or
    // enter is called.
    EXPECT_EQ(HistoryNames(machine), (std::vector<std::string>{"A", "A"}));
}

TEST_F(StateMachineTest, SwitchingToAnUnknownStateSavesFirstThenFails) {
    machine.Init<A>();
    try {
        machine.ChangeState("Z");
        FAIL();
    } catch (const Exception& e) {
        // The failure inside a switch is reported with the state it started from on a first line,
        // ahead of the message a plain Init would give.
        EXPECT_STREQ(e.what(), "Transition called from [A]\nMachine [Phases] does not have state [Z]");
    }
    // The second A was saved before the name was looked up and is not taken back when the lookup
    // fails.
    EXPECT_EQ(HistoryNames(machine), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(machine.currentStateName(), "A");
}

// One row of the table below: a test name, the switch type to pass, and the journal expected when
// going from A to B.
struct SwitchCase {
    const char* name;
    Phases::SwitchType type;
    const char* journal;
};

class SwitchTypes : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTypes, BitsChooseExitAndEnter) {
    Phases machine;
    machine.Init<A>();
    journal.clear();
    // The last argument is false, so this switch does not save A. The history checked below still
    // has only the entry from Init.
    machine.SwitchToState("B", GetParam().type, false);
    EXPECT_EQ(journal, GetParam().journal);
    EXPECT_EQ(machine.currentStateName(), "B");
    EXPECT_EQ(HistoryNames(machine), (std::vector<std::string>{"A"}));
}

// The two middle rows set one bit each, and Regular gives both calls, exit first. The name of each
// row also becomes the name of its test.
INSTANTIATE_TEST_SUITE_P(Bits, SwitchTypes,
                         testing::Values(SwitchCase{"NoEvents", Phases::NoEvents, ""},
                                         SwitchCase{"FirePrevExitEvent", Phases::FirePrevExitEvent, "-A(B)"},
                                         SwitchCase{"FireNextEnterEvent", Phases::FireNextEnterEvent,
                                                    "+B(A)"},
                                         SwitchCase{"Regular", Phases::Regular, "-A(B)+B(A)"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StateMachineTest, PreResetLeavesWithoutExitAndGoingBackStopsAtTheReset) {
    int updates = 0;
    machine.Init<A>();
    machine.ChangeState<SubOfC>();
    // Attached to the state that is current before the reset, so a later Update would count if
    // that state were still driven.
    machine.GetState<SubOfC>().update += Tavrin::Handler<>::FromCallable([&updates] { ++updates; });
    journal.clear();
    Tavrin::Events::PreReset.Call();
    EXPECT_EQ(journal, "");
    EXPECT_EQ(machine.currentState(), nullptr);
    // The pointer is cleared but the name of the last state remains, so the name alone does not
    // tell that a state is current.
    EXPECT_EQ(machine.currentStateName(), "SubOfC");
    EXPECT_FALSE(machine.IsState<C>());
    EXPECT_FALSE(machine.IsState({typeid(SubOfC)}));
    machine.Update();
    EXPECT_EQ(updates, 0);

    // The first switch after the reset remembers "no state"; going back there does nothing.
    machine.ChangeState<B>();
    // Init saved A, the first switch saved A again, and the switch after the reset saved the
    // missing state.
    EXPECT_EQ(HistoryNames(machine), (std::vector<std::string>{"A", "A", "-"}));
    journal.clear();
    EXPECT_NO_THROW(machine.ChangeToPreviousState());
    // The second call matters: had the first one used up the empty entry, this one would go on to
    // A. The empty entry stays and blocks the way back.
    EXPECT_NO_THROW(machine.ChangeToPreviousState());
    EXPECT_EQ(journal, "");
    EXPECT_EQ(machine.currentStateName(), "B");
}

TEST_F(StateMachineTest, IsStateByKindAndByExactClass) {
    machine.Init<SubOfC>();
    EXPECT_TRUE(machine.IsState<C>());
    EXPECT_TRUE(machine.IsState<SubOfC>());
    EXPECT_FALSE(machine.IsState<A>());
    // The template form accepts a base class, but the list form compares exact types. With SubOfC
    // current, listing C is therefore not enough.
    EXPECT_FALSE(machine.IsState({typeid(C), typeid(A)}));
    EXPECT_TRUE(machine.IsState({typeid(A), typeid(SubOfC)}));
}

TEST_F(StateMachineTest, NestedSwitchFromAnExitRunsWholeThenTheOuterFinishes) {
    machine.Init<A>();
    bool once = true;
    // The nested switch exits A once more and so runs this handler again. The flag stops it from
    // starting yet another switch.
    machine.GetState<A>().exit += Tavrin::Handler<>::FromCallable([this, &once] {
        if (!once) return;
        once = false;
        machine.ChangeState<C>();
    });
    journal.clear();
    machine.ChangeState<B>();
    // The outer switch logs A's exit towards B, then the handler runs a whole switch from A to C.
    // When the outer one resumes, it enters B with A as the previous state, and C gets no exit.
    EXPECT_EQ(journal, "-A(B)-A(C)+C(A)+B(A)");
    EXPECT_EQ(machine.currentStateName(), "B");
}

TEST(StateHandlers, RemovalTakesTheLastEqualAndAnExceptionStopsTheRest) {
    A state;
    std::string log;
    auto one = Tavrin::Handler<>::FromCallable([&log] { log += "1"; });
    auto boom = Tavrin::Handler<>::FromCallable([] { throw Exception("boom"); });
    auto two = Tavrin::Handler<>::FromCallable([&log] { log += "2"; });
    state.enter += one;
    state.enter += two;
    state.enter += one;
    // The list is one, two, one. Taking away the last match leaves one, two, which logs "12";
    // removing the first would have logged "21".
    state.enter -= one;
    state.OnEnter(nullptr);
    EXPECT_EQ(log, "12");

    state.enter += boom;
    state.enter += one;
    log.clear();
    EXPECT_THROW(state.OnEnter(nullptr), Exception);
    // The list is now one, two, boom, one. The exception leaves from the third handler, so the
    // last one adds nothing.
    EXPECT_EQ(log, "12");
}

TEST(StateHandlers, ChangesDuringAnInvocationApplyFromTheNext) {
    A state;
    std::string log;
    Tavrin::Handler<> second = Tavrin::Handler<>::FromCallable([&log] { log += "2"; });
    Tavrin::Handler<> late = Tavrin::Handler<>::FromCallable([&log] { log += "L"; });
    // Runs as the first handler and changes the very list being walked: it removes the handler due
    // next and appends another.
    Tavrin::Handler<> first = Tavrin::Handler<>::FromCallable([&] {
        log += "1";
        state.update -= second;
        state.update += late;
    });
    state.update += first;
    state.update += second;
    state.Update();
    // The walk under way still calls the removed handler and leaves out the appended one.
    EXPECT_EQ(log, "12");
    log.clear();
    state.Update();
    // The second call starts with first and late. Another late is appended while it runs, but that
    // one has to wait for a further call, so a single "L" is logged.
    EXPECT_EQ(log, "1L");
}

// A base machine with states, and a derived one that hides one of them and adds others.
std::vector<std::string> seenInConstructor;

class Seen : public LoggedState {
  public:
    // Reads the name and the machine inside the constructor, so both must be available before the
    // state's own constructor body runs.
    Seen() { seenInConstructor.push_back(GetName() + (GetStateMachine() ? "@machine" : "")); }
};
class Shared : public Seen {};
// Cannot be instantiated because of the pure virtual method, yet it may be listed. The machine has
// to pass over its entry.
class Abstract : public LoggedState {
  public:
    virtual void Must() = 0;
};
template <class>
class Generic : public LoggedState {};

namespace base {
// Has the same plain name as the Shared outside this namespace, which makes it the hidden one when
// both are listed.
class Shared : public Seen {};
class Only : public Seen {};
}  // namespace base

class Layered : public StateMachine<LoggedState> {
  public:
    using Entry = StateEntry<LoggedState>;
    static constexpr Entry kOwn[] = {Entry::Of<Abstract>(), Entry::Of<Shared>()};
    static constexpr Entry kBase[] = {Entry::Of<base::Only>(), Entry::Of<base::Shared>()};
    // The order of the lists sets the priority: the derived level comes first and wins where names
    // clash.
    Layered() : StateMachine({kOwn, kBase}) {}
};

TEST(StateCollection, DerivedLevelWinsAbstractIsSkippedAndStatesKnowThemselvesWhenBuilt) {
    seenInConstructor.clear();
    Layered machine;
    // Two constructors ran for the four entries. The abstract class was skipped, and base::Shared
    // was not even built, since its name was already taken.
    EXPECT_EQ(seenInConstructor, (std::vector<std::string>{"Shared@machine", "Only@machine"}));
    EXPECT_NE(dynamic_cast<Shared*>(&machine.GetState("Shared")), nullptr);
    EXPECT_TRUE(machine.ContainsState<base::Only>());
    EXPECT_FALSE(machine.ContainsState("Abstract"));
    // Goes from the state to its machine and back to the same object, which shows that the pointer
    // leads to the machine that owns the state.
    EXPECT_EQ(&machine.GetState("Only").GetStateMachine()->GetState("Only"), &machine.GetState("Only"));
}

class WithGeneric : public StateMachine<LoggedState> {
  public:
    using Entry = StateEntry<LoggedState>;
    static constexpr Entry kStates[] = {Entry::Of<A>(), Entry::Of<Generic<int>>()};
    WithGeneric() : StateMachine({kStates}) {}
};

// The template instance in the list makes the constructor throw, so no machine comes into being.
// The message is compared word for word.
TEST(StateCollection, GenericStateClassFails) {
    try {
        WithGeneric machine;
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(
            e.what(),
            "Hosted State Machine is currently doesn't support creating state machine and provide host "
            "for classes which is generic typed.");
    }
}

TEST(StateMachineLifetime, DestroyedMachineLeavesPreReset) {
    // Compares with the count taken beforehand instead of with zero, as the event is static and
    // may have other subscribers.
    const auto before = Tavrin::Events::PreReset.subscribers().size();
    { Phases machine; }
    EXPECT_EQ(Tavrin::Events::PreReset.subscribers().size(), before);
    // Raises the event after the machine is gone; a handler left behind would run on a destroyed
    // object.
    Tavrin::Events::PreReset.Call();
}

class Screens : public StateMachine<Tavrin::UIState> {
  public:
    class Menu : public Tavrin::UIState {};
    class Store : public Tavrin::UIState {};
    using Entry = StateEntry<Tavrin::UIState>;
    static constexpr Entry kStates[] = {Entry::Of<Menu>(), Entry::Of<Store>()};
    Screens() : StateMachine({kStates}) {}
};

TEST(UIStateTest, CloseStateGoesBack) {
    Screens machine;
    machine.Init<Screens::Menu>();
    machine.ChangeState<Screens::Store>();
    // The state closes itself without naming a target: the machine goes back to the entry saved
    // when Store was opened, which is Menu.
    machine.GetState<Screens::Store>().CloseState();
    EXPECT_TRUE(machine.IsState<Screens::Menu>());
}

}  // namespace
