/*
 * Checks an object that remembers the subscriptions made through it and ends them together. Each
 * test joins handlers to the fixture's events or to a delegate, fires them, and compares the
 * shared call log before and after the holder lets go. Handlers added directly with += serve as
 * the control: they must survive whatever the holder does.
 */
#include "framework/core/connections.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tavrin::Bind;
using Tavrin::Connections;
using Tavrin::Delegate;
using Tavrin::Event;

// Shared by all listeners, so it records the order of calls across objects and events. SetUp
// empties it before each test.
std::vector<std::string> calls;

struct Listener {
    void OnReset() { calls.push_back("reset"); }
    void OnLevel(int level) { calls.push_back("level " + std::to_string(level)); }
    void OnOther() { calls.push_back("other"); }
};

class ConnectionsTest : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }

    // Fixture members outlive the locals of a test body, so a Connections declared in a test can
    // still reach these events when it is destroyed.
    Event<> reset{"Reset"};
    Event<int> level{"Level"};
    Listener listener, other;
};

TEST_F(ConnectionsTest, ReleaseLeavesOnlyWhatTheHolderJoined) {
    reset += Bind<&Listener::OnOther>(&other);
    Connections held;
    held.Connect(reset, Bind<&Listener::OnReset>(&listener));
    held.Connect(level, Bind<&Listener::OnLevel>(&listener));
    held.Connect(reset, Bind<&Listener::OnReset>(&listener));  // twice, as the event allows
    reset.Call();
    level.Call(4);
    // "other" comes first because it subscribed before the holder did, and "reset" appears twice
    // for the two connections.
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "reset", "reset", "level 4"}));

    held.Release();
    EXPECT_TRUE(held.empty());
    calls.clear();
    reset.Call();
    level.Call(5);
    EXPECT_EQ(calls, std::vector<std::string>{"other"});
    held.Release();  // nothing left: nothing happens
    // Both of the holder's reset links are gone, including the duplicate; the one left is the
    // direct subscription of other.
    EXPECT_EQ(reset.subscriberCount(), 1u);
}

TEST_F(ConnectionsTest, AHolderThatGoesLeavesItsEvents) {
    {
        Connections held;
        held.Connect(level, Bind<&Listener::OnLevel>(&listener));
    }
    EXPECT_EQ(level.subscriberCount(), 0u);
}

TEST_F(ConnectionsTest, ReleasingFromInsideTheEventSkipsNoOtherHandler) {
    // A handler that ends its owner's lifetime mid-call, as a panel hiding on an event does.
    struct Closer {
        Connections* held;
        void OnReset() {
            calls.push_back("closer");
            held->Release();
        }
    };
    Connections held;
    // Closer needs the holder's address, so held must be declared first. It is connected first as
    // well, so its release happens before the walk reaches listener.
    Closer closer{&held};
    held.Connect(reset, Bind<&Closer::OnReset>(&closer));
    held.Connect(reset, Bind<&Listener::OnReset>(&listener));
    reset += Bind<&Listener::OnOther>(&other);
    reset.Call();
    // Listener's handler is removed before its turn and stays silent, while the later "other"
    // still runs although two entries ahead of it vanished.
    EXPECT_EQ(calls, (std::vector<std::string>{"closer", "other"}));
    EXPECT_EQ(reset.subscriberCount(), 1u);
}

TEST_F(ConnectionsTest, ADelegateOfAnotherObjectIsLeftLikeAnEventAndAGoneOneIsOnlyForgotten) {
    Delegate<> pressed;
    pressed += Bind<&Listener::OnOther>(&other);
    Connections held;
    held.Connect(pressed, Bind<&Listener::OnReset>(&listener));
    held.Connect(reset, Bind<&Listener::OnReset>(&listener));
    pressed.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "reset"}));
    held.Release();
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(reset.subscriberCount(), 0u);

    // The source goes first: the holder drops its links without touching it, then or when it goes.
    {
        auto owner = std::make_unique<Delegate<int>>();
        held.Connect(*owner, Bind<&Listener::OnLevel>(&listener));
        owner->Invoke(2);
        held.Connect(level, Bind<&Listener::OnLevel>(&listener));
    }
    // The delegate died at the end of the block while held still had a link to it. Forget must
    // come before held is released or destroyed, since either would try to leave that dead source.
    held.Forget();
    EXPECT_TRUE(held.empty());
    // Forgotten, not left: what it joined on a source still there stays joined.
    EXPECT_EQ(level.subscriberCount(), 1u);
}

}  // namespace
