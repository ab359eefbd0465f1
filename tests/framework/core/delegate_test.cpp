/*
 * Checks that a delegate's invocation works on the list as it stood at the start, and that its
 * storage is reused. Handlers append letters to a Recorder, so the string gives both the order and
 * the number of calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/delegate.h"
#include "support/allocation_counter.h"

namespace {

using Tavrin::Delegate;

struct Recorder {
    std::string calls;
    void A() { calls += "a"; }
    void B() { calls += "b"; }
};

TEST(Delegate, AnInvocationWalksTheListAsItBeganWhateverItsHandlersChange) {
    Recorder r;
    Delegate<> list;
    const auto a = Tavrin::Bind<&Recorder::A>(&r);
    const auto b = Tavrin::Bind<&Recorder::B>(&r);
    // Keeps the change to the first invocation; otherwise the second one would add b again, and
    // the final removals would not empty the list.
    bool changed = false;
    Delegate<>::Subscriber change = Delegate<>::Subscriber::FromCallable([&] {
        if (changed) return;
        changed = true;
        list -= a;
        list += b;
    });
    list += change;
    list += a;
    list.Invoke();
    EXPECT_EQ(r.calls, "a");  // removed meanwhile, still called; b only from the next one
    r.calls.clear();
    list.Invoke();
    EXPECT_EQ(r.calls, "b");
    list -= change;
    list -= b;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
}

TEST(Delegate, AddingAndRemovingAgainReusesTheListsStorage) {
    Recorder r;
    Delegate<> list;
    const auto a = Tavrin::Bind<&Recorder::A>(&r);
    const auto b = Tavrin::Bind<&Recorder::B>(&r);
    list += a;
    list += b;
    list -= a;
    list -= b;
    // Taken after one round of adding and removing two handlers, so the list already has room for
    // two and the loop should need no more.
    const std::size_t before = tavrin::test::AllocationCount();
    for (int i = 0; i < 3; ++i) {
        list += b;
        list += a;
        list.Invoke();
        list -= b;
        list -= a;
    }
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
    EXPECT_EQ(r.calls, "bababa");
    EXPECT_TRUE(list.empty());
}

}  // namespace
