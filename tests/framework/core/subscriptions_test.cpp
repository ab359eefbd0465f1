/*
 * Checks a list of subscriptions that is declared once and then joined and left as a whole. The
 * tests mix its handlers with ones added by hand, fire the events and compare the shared log with
 * the expected order. Handlers run in the order they joined, so the log shows their place as well
 * as their presence.
 */
#include "framework/core/subscriptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/exception.h"

namespace {

using Tavrin::Event;
using Tavrin::Handler;
using Tavrin::Subscriptions;

std::vector<std::string> calls;

void Free() {
    calls.push_back("free");
}
void Other() {
    calls.push_back("other");
}
void WithLevel(int level) {
    calls.push_back("level " + std::to_string(level));
}

struct Listener {
    void Handle() { calls.push_back("member"); }
};

class SubscriptionsTest : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }

    Event<> reset{"Reset"};
    Event<int> started{"LevelStarted"};
    Listener listener;
};

TEST_F(SubscriptionsTest, EveryKindOfHandlerJoinsInListOrderAndOnlyTheListLeaves) {
    reset += &Other;  // someone else's, before the list
    Subscriptions handlers(
        "Test.Manager",
        {Subscriptions::On(reset, &Free),
         Subscriptions::On(reset, Tavrin::Bind<&Listener::Handle>(&listener)),
         Subscriptions::On(started, &WithLevel),
         Subscriptions::On(reset, Handler<>::FromCallable([] { calls.push_back("closure"); }))});
    // Declaring the list joins nothing yet; that is left to Subscribe.
    EXPECT_FALSE(handlers.subscribed());

    handlers.Subscribe();
    handlers.Subscribe();  // already subscribed: nothing doubles
    EXPECT_TRUE(handlers.subscribed());
    reset.Call();
    started.Call(3);
    // "other" leads because it joined before the list, and "level 3" ends because its event is
    // fired last, though its line stands third in the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "free", "member", "closure", "level 3"}));

    handlers.Unsubscribe();
    EXPECT_FALSE(handlers.subscribed());
    calls.clear();
    reset.Call();
    started.Call(4);
    EXPECT_EQ(calls, std::vector<std::string>{"other"});
    EXPECT_EQ(reset.subscribers().size(), 1u);
    EXPECT_TRUE(started.subscribers().empty());
}

TEST_F(SubscriptionsTest, SubscribingAgainJoinsBehindWhoeverCameMeanwhile) {
    Subscriptions handlers("Test.Manager", {Subscriptions::On(reset, &Free)});
    handlers.Subscribe();
    handlers.Unsubscribe();
    reset += &Other;
    // Free was alone on the event at first, but its place is not kept over an Unsubscribe: it now
    // goes in behind Other.
    handlers.Subscribe();
    reset.Call();
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "free"}));
}

TEST_F(SubscriptionsTest, RemovalIsTheFirstMatchAsTheEventHasIt) {
    // The same free function subscribed by hand ahead of the list: the list takes the first one
    // away, as `reset -= &Free` would, and one stays.
    reset += &Free;
    Subscriptions handlers("Test.Manager", {Subscriptions::On(reset, &Free)});
    handlers.Subscribe();
    reset += &Other;
    // The event holds free, free, other before this and free, other after it: one line of the list
    // takes away one entry, not both equal ones.
    handlers.Unsubscribe();
    reset.Call();
    EXPECT_EQ(calls, (std::vector<std::string>{"free", "other"}));
}

TEST_F(SubscriptionsTest, ALineWithoutAHandlerFailsWhereTheListIsDeclared) {
    try {
        // The empty handler throws while the list is being built, so the message can name list and
        // event without waiting for Subscribe.
        Subscriptions handlers("Test.Manager", {Subscriptions::On(reset, Handler<>())});
        FAIL() << "declared";
    } catch (const Tavrin::Exception& e) {
        EXPECT_STREQ(e.what(), "Test.Manager: the handler of Reset is empty.");
    }
}

}  // namespace
