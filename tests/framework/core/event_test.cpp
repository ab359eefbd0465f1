/*
 * Checks the order in which an event calls its handlers, above all when they add, remove or call
 * again in the middle of a call. Probes write letters into a log, and a table of cases gives the
 * expected log for a first call, during which the list may change, and for a second one that shows
 * the lasting result. The remaining tests cover exceptions, how handlers are identified, closure
 * lifetime and allocations. Unlike a delegate, an event skips a handler that is removed before its
 * turn.
 */
#include "framework/core/event.h"

#include "support/allocation_counter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Tavrin::Bind;
using Tavrin::Event;

// A handler that writes its letter and may run one action when called.
struct Probe {
    char letter = '?';
    std::string* log = nullptr;
    std::function<void()> action;
    bool actOnce = true;

    void Handle() {
        *log += letter;
        if (!action) return;
        // The action is copied and cleared before it runs. A nested call that reaches this probe
        // again then finds no action, which stops endless recursion, and the running function is
        // not destroyed under itself.
        auto act = action;
        if (actOnce) action = nullptr;
        act();
    }
};

// The probes point at this object's log and are subscribed by address, so a Fixture must stay
// where it was built; the cases receive it by reference.
struct Fixture {
    Event<> event{"Test"};
    std::string log;
    Probe a{'A', &log, nullptr, true}, b{'B', &log, nullptr, true}, c{'C', &log, nullptr, true},
        d{'D', &log, nullptr, true};

    void Subscribe(Probe& probe) { event += Bind<&Probe::Handle>(&probe); }
    void Unsubscribe(Probe& probe) { event -= Bind<&Probe::Handle>(&probe); }
    // Clears the log first, so the result covers this one call; a nested event.Call() bypasses
    // this and keeps appending to the same log.
    std::string Call() {
        log.clear();
        event.Call();
        return log;
    }
};

// The expected logs are for two calls in a row on one fixture, with no new arrangement between
// them.
struct ReentrancyCase {
    const char* name;
    std::function<void(Fixture&)> arrange;  // subscribes and sets the probes' actions
    const char* firstCall;
    const char* secondCall;
};

void ABC(Fixture& f) {
    f.Subscribe(f.a);
    f.Subscribe(f.b);
    f.Subscribe(f.c);
}

const ReentrancyCase kReentrancyCases[] = {
    {"handler removes itself",
     [](Fixture& f) {
         ABC(f);
         // B goes while it is running, and C moves into its place. The walk must still visit C,
         // hence "ABC", then "AC".
         f.b.action = [&f] { f.Unsubscribe(f.b); };
     },
     "ABC", "AC"},
    {"first handler removes itself",
     [](Fixture& f) {
         ABC(f);
         f.a.action = [&f] { f.Unsubscribe(f.a); };
     },
     "ABC", "BC"},
    {"later handler removes an earlier one",
     [](Fixture& f) {
         ABC(f);
         // A has already run when C removes it, so the first call is complete and only the second
         // lacks A.
         f.c.action = [&f] { f.Unsubscribe(f.a); };
     },
     "ABC", "BC"},
    {"handler removes a later one",
     [](Fixture& f) {
         ABC(f);
         // C is removed before its turn, so it is missing from the first call already.
         f.a.action = [&f] { f.Unsubscribe(f.c); };
     },
     "AB", "AB"},
    {"handler added during a call waits for the next",
     [](Fixture& f) {
         f.Subscribe(f.a);
         f.Subscribe(f.b);
         // D lands behind B, past the end that the walk took at its start, so it is first heard in
         // the second call.
         f.a.action = [&f] { f.Subscribe(f.d); };
     },
     "AB", "ABD"},
    {"nested call restarts the walk and ends the outer one",
     [](Fixture& f) {
         ABC(f);
         // The outer call logs A and B, the nested one logs A, B and C, and then the outer one
         // stops without calling C again: "AB" + "ABC" = "ABABC".
         f.b.action = [&f] { f.event.Call(); };
     },
     "ABABC", "ABC"},
    {"removing a handler added during the call keeps the walk whole",
     [](Fixture& f) {
         ABC(f);
         // D was never part of this walk, so removing it must not shorten the walk; if it did, C
         // would be lost.
         f.a.action = [&f] {
             f.Subscribe(f.d);
             f.Unsubscribe(f.d);
         };
     },
     "ABC", "ABC"},
    {"a later handler removes one added during the call",
     [](Fixture& f) {
         ABC(f);
         f.a.action = [&f] { f.Subscribe(f.d); };
         // The same rule when the removal comes from a different handler, after the walk has moved
         // on.
         f.b.action = [&f] { f.Unsubscribe(f.d); };
     },
     "ABC", "ABC"},
    {"the same handler twice is called twice",
     [](Fixture& f) {
         f.Subscribe(f.a);
         f.Subscribe(f.a);
         f.Subscribe(f.b);
     },
     "AAB", "AAB"},
    {"no handlers", [](Fixture&) {}, "", ""},
};

class EventReentrancy : public testing::TestWithParam<ReentrancyCase> {};

TEST_P(EventReentrancy, CallsHandlersInOrder) {
    Fixture f;
    GetParam().arrange(f);
    EXPECT_EQ(f.Call(), GetParam().firstCall);
    EXPECT_EQ(f.Call(), GetParam().secondCall);
}

// GoogleTest accepts only letters, digits and underscores in these names, so spaces are stripped.
// Case names must stay distinct after that.
INSTANTIATE_TEST_SUITE_P(Cases, EventReentrancy, testing::ValuesIn(kReentrancyCases),
                         [](const testing::TestParamInfo<ReentrancyCase>& param) {
                             std::string name;
                             for (const char* c = param.param.name; *c; ++c) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

TEST(Event, ExceptionEndsTheCallAndTheNextStartsAfresh) {
    Fixture f;
    ABC(f);
    // The probe clears its action before running it, so the throw happens once and the second call
    // can reach C.
    f.b.action = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(f.event.Call(), std::runtime_error);
    EXPECT_EQ(f.log, "AB");
    EXPECT_EQ(f.Call(), "ABC");
}

TEST(Event, RemovalTakesTheFirstEqualHandlerOnly) {
    Fixture f;
    f.Subscribe(f.a);
    f.Subscribe(f.b);
    f.Subscribe(f.a);
    f.Unsubscribe(f.a);
    // The A at the front is the one removed, which leaves B and then the later A.
    EXPECT_EQ(f.Call(), "BA");
    f.Unsubscribe(f.c);  // not subscribed: nothing happens
    EXPECT_EQ(f.Call(), "BA");
}

struct Counter {
    int calls = 0;
    int other = 0;
    void Count(int) { ++calls; }
    void Other(int) { ++other; }
};

int freeCalls = 0;
void FreeCount(int) {
    ++freeCalls;
}
void OtherFree(int) {}

TEST(Event, HandlersAreIdentifiedByObjectAndMemberFunctionOrToken) {
    Event<int> event("Test");
    Counter first, second;
    event += Bind<&Counter::Count>(&first);
    event += Bind<&Counter::Count>(&second);
    event += Bind<&Counter::Other>(&first);
    event += &FreeCount;
    int lambdaCalls = 0;
    const auto token = event.Add([&lambdaCalls](int) { ++lambdaCalls; });
    // Same body and captures as the first lambda, but a separate subscription: a token identifies
    // one Add, not the code.
    const auto twin = event.Add([&lambdaCalls](int) { ++lambdaCalls; });

    event -= Bind<&Counter::Count>(&second);  // the other object keeps its handler
    event -= &OtherFree;                      // a different function removes nothing
    event -= token;                           // its twin stays
    // The counter is global, so it is reset in case an earlier run in this process has raised it.
    freeCalls = 0;
    event.Call(7);

    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(first.other, 1);
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(lambdaCalls, 1);
    event -= twin;
    event -= &FreeCount;
    // What remains is Count and Other on first; the other four of the six subscriptions were
    // removed.
    EXPECT_EQ(event.subscribers().size(), 2u);
}

TEST(Event, HandlerThatGrowsTheListDuringItsCallIsSafe) {
    Event<> event("Test");
    int added = 0;
    std::vector<Tavrin::Handler<>> tokens;
    int own = 0;
    // Enough subscriptions to move the list while this handler runs, then it reads its captures.
    const auto grow = event.Add([&] {
        for (int i = 0; i < 64; ++i) tokens.push_back(event.Add([&added] { ++added; }));
        // Runs after the list has grown, so it reads the captured reference at a point where a
        // closure stored inside the moved list would be gone.
        ++own;
    });
    event.Call();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(added, 0);
    event.Call();
    // The second call runs the 64 handlers added by the first. It also adds 64 more, and those
    // wait, so the count is not 128.
    EXPECT_EQ(added, 64);
    (void)grow;
}

TEST(Event, LambdaThatRemovesItselfSurvivesItsOwnCall) {
    Event<int> event("Test");
    auto state = std::make_shared<std::vector<int>>();
    Tavrin::Handler<int> self;
    // self is captured by reference because it gets its value only after Add returns; state is
    // captured by value so that the closure owns something to lose.
    self = event.Add([&event, &self, state](int value) {
        event -= self;
        self = {};                // drops the last outside reference to the closure
        state->push_back(value);  // the closure, and this capture, are still alive
    });
    event.Call(3);
    EXPECT_EQ(*state, std::vector<int>{3});
    EXPECT_TRUE(event.subscribers().empty());
}

TEST(Event, ActionSubscriptionIgnoresTheArgumentsAndKeepsItsPlace) {
    Event<int, int> event("Test");
    std::string log;
    const auto first = event.Add([&log](int a, int b) { log += std::to_string(a + b); });
    // Subscribes through the interface, which takes an action without arguments whatever the
    // event's own signature is.
    static_cast<Tavrin::IEvent&>(event).Subscribe([&log] { log += "!"; });
    event.Call(2, 3);
    // 2 + 3 gives "5" from the typed handler, then "!" from the action that subscribed after it.
    EXPECT_EQ(log, "5!");
    (void)first;
}

TEST(Event, CallAllocatesNothing) {
    Event<int> event("Test");
    Counter counters[10];
    for (Counter& counter : counters) event += Bind<&Counter::Count>(&counter);
    int sum = 0;
    const auto lambda = event.Add([&sum](int v) { sum += v; });
    // Taken after all subscriptions are made, so only the two calls are measured, with both bound
    // members and a lambda in the list.
    const std::size_t before = tavrin::test::AllocationCount();
    event.Call(1);
    event.Call(2);
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
    EXPECT_EQ(sum, 3);
    (void)lambda;
}

}  // namespace
