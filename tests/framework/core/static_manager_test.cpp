/*
 * Checks a manager whose state is static: a start runs the preparation once, registers a reset
 * under a name and joins the handlers, and the reset undoes it all. Two managers are driven, one
 * with handlers and a reset part of its own, the other with nothing but a name and a load that can
 * throw. State, event and registry outlive a test, so the fixture resets them before and after
 * each one.
 */
#include "framework/core/static_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Tavrin::Event;
using Tavrin::ResetRegistry;
using Tavrin::StaticManager;
using Tavrin::Subscriptions;

// Shared by the handler and the manager's own reset, so one comparison shows the order in which
// they ran.
std::vector<std::string> calls;
Event<> tick{"Tick"};

struct Counting {
    int ticks = 0;
    int prepared = 0;
    bool loadFails = false;
};
using Counter = StaticManager<Counting>;

void OnTick() {
    ++Counter::state().ticks;
    calls.push_back("tick");
}

Subscriptions& CounterHandlers() {
    // Built at the first call and the same object from then on, so subscribed() speaks of the very
    // list the manager joins.
    static Subscriptions handlers("Test.Counter", {Subscriptions::On(tick, &OnTick)});
    return handlers;
}

// Its own part of the reset sees the state whole and its handlers still joined.
void ForgetCounter(Counting& state) {
    calls.push_back("own reset at " + std::to_string(state.ticks) +
                    (CounterHandlers().subscribed() ? " subscribed" : " unsubscribed"));
}

// No name is given here: the registry shows this manager as "Test.Counter", the name of its
// handler list.
constexpr Counter::Definition kCounter{.handlers = &CounterHandlers, .reset = &ForgetCounter};

// A manager without handlers, started only once its load succeeds.
struct Loading {
    int loads = 0;
    bool loaded = false;
};
using Loader = StaticManager<Loading>;
constexpr Loader::Definition kLoader{.name = "Test.Loader"};
bool failLoad = false;

void StartLoader() {
    Loader::StartOnceLoaded(kLoader, [](Loading& state) {
        // Counted before the throw, so a failed load leaves a trace for the tests to find.
        ++state.loads;
        if (failLoad) throw std::runtime_error("unreadable");
        state.loaded = true;
    });
}

class StaticManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        // Comes before the log is cleared, because the reset of a started Counter writes a line
        // itself.
        ResetRegistry::ResetAll();
        calls.clear();
        failLoad = false;
    }
};

TEST_F(StaticManagerTest, StartsOnceUntilItsResetAndTheResetUndoesEveryPart) {
    int prepares = 0;
    const auto prepare = [&prepares](Counting& state) {
        ++prepares;
        ++state.prepared;
        // The start-up runs before the handlers join.
        EXPECT_FALSE(CounterHandlers().subscribed());
        EXPECT_TRUE(Counter::started());
    };
    EXPECT_FALSE(Counter::started());
    EXPECT_TRUE(Counter::Start(kCounter, prepare));
    EXPECT_FALSE(Counter::Start(kCounter, prepare));
    EXPECT_EQ(prepares, 1);
    EXPECT_EQ(ResetRegistry::Names(), std::vector<std::string_view>{"Test.Counter"});

    tick.Call();
    tick.Call();
    EXPECT_EQ(Counter::state().ticks, 2);

    ResetRegistry::ResetAll();
    EXPECT_FALSE(Counter::started());
    EXPECT_EQ(Counter::state().ticks, 0);
    EXPECT_EQ(Counter::state().prepared, 0);
    EXPECT_TRUE(tick.subscribers().empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"tick", "tick", "own reset at 2 subscribed"}));

    // Started again, it registers and joins anew.
    EXPECT_TRUE(Counter::Start(kCounter, prepare));
    EXPECT_EQ(prepares, 2);
    EXPECT_EQ(ResetRegistry::Names(), std::vector<std::string_view>{"Test.Counter"});
    tick.Call();
    EXPECT_EQ(Counter::state().ticks, 1);
}

TEST_F(StaticManagerTest, AStartUpThatThrowsIsTriedAgainAndItsLeftoversAreWiped) {
    failLoad = true;
    EXPECT_THROW(StartLoader(), std::runtime_error);
    EXPECT_FALSE(Loader::started());
    // The name is registered although the load threw, so that a reset can reach what the attempt
    // left behind.
    EXPECT_EQ(ResetRegistry::Names(), std::vector<std::string_view>{"Test.Loader"});

    failLoad = false;
    StartLoader();
    // This call finds the manager started and loads nothing: loads is 1 from the failure plus 1
    // from the success.
    StartLoader();
    EXPECT_TRUE(Loader::started());
    EXPECT_TRUE(Loader::state().loaded);
    EXPECT_EQ(Loader::state().loads, 2);
    EXPECT_EQ(ResetRegistry::Names(), std::vector<std::string_view>{"Test.Loader"});

    // A failed start leaves its half-done state to the reset.
    ResetRegistry::ResetAll();
    failLoad = true;
    EXPECT_THROW(StartLoader(), std::runtime_error);
    // 1 and not 3, as the reset above wiped the two loads counted earlier.
    EXPECT_EQ(Loader::state().loads, 1);
    ResetRegistry::ResetAll();
    EXPECT_EQ(Loader::state().loads, 0);
}

TEST_F(StaticManagerTest, ARegisteredResetWithoutAStartTakesNothingAway) {
    // A manager that binds something of its own before it starts registers only its reset.
    Counter::RegisterReset(kCounter);
    EXPECT_FALSE(Counter::started());
    EXPECT_EQ(ResetRegistry::Names(), std::vector<std::string_view>{"Test.Counter"});
    // It equals the list's own entry, so a reset that left the event without having joined it
    // would take this one away.
    tick += &OnTick;  // someone else's handler of the same function
    ResetRegistry::ResetAll();
    EXPECT_EQ(tick.subscribers().size(), 1u);
    // The event outlives the test and no reset removes this handler, so it is taken off by hand.
    tick -= &OnTick;
}

}  // namespace
