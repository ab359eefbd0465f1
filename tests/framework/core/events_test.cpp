/*
 * Checks the table of static events against its own declaration list, and then uses events both by
 * name and directly. The first tests compare registration order and lookup, and the later ones
 * raise events and watch the handlers through a counter or a log string. The events are static
 * objects shared by the whole process, so a handler left on one stays there for later tests.
 */
#include "framework/core/events.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/exception.h"

namespace {

using Tavrin::Events;

// The framework's events close the map, each once, in the order the event list declares them.
TEST(Events, NameMapHoldsTheFrameworkEventsInDeclarationOrder) {
    std::vector<std::string_view> declared;
#define TAVRIN_NAME_OF(eventName, ...) declared.push_back(#eventName);
    TAVRIN_FRAMEWORK_EVENTS(TAVRIN_NAME_OF)
#undef TAVRIN_NAME_OF
    const auto all = Events::All();
    // The map may hold more than the declared list, so only a minimum is asked for. Stopping here
    // also keeps last() below from being asked for more elements than there are.
    ASSERT_GE(all.size(), declared.size());
    std::vector<std::string_view> mapped;
    for (const auto* event : all.last(declared.size())) mapped.push_back(event->name());
    EXPECT_EQ(mapped, declared);
    std::set<std::string> names;
    for (const auto* event : all) names.emplace(event->name());
    // A set drops repeats, so equal sizes mean that no two events share a name.
    EXPECT_EQ(names.size(), all.size());
}

TEST(Events, LookupByNameFindsTheStaticEvent) {
    EXPECT_EQ(&Events::Get("PreReset"), &Events::PreReset);
    EXPECT_EQ(&Events::Get("PurchaseValidProductReceived"), &Events::PurchaseValidProductReceived);
    EXPECT_TRUE(Events::Contains("LateUpdate"));
    EXPECT_FALSE(Events::Contains("CoinCollected"));  // a game event, not registered here
    EXPECT_THROW(Events::Get("NoSuchEvent"), Tavrin::Exception);
}

// Never removable, so the counter outlives the test.
int namedCalls = 0;

TEST(Events, ActionSubscribedByNameRunsWhateverTheArity) {
    Events::Get("LevelFailed").Subscribe([] { ++namedCalls; });
    Events::Get("PurchaseValidProductReceived").Subscribe([] { ++namedCalls; });
    namedCalls = 0;
    Events::LevelFailed.Call(3, 120);
    Events::PurchaseValidProductReceived.Call("id", "title", "0.99");
    EXPECT_EQ(namedCalls, 2);
}

TEST(Events, RequestResetRaisesPreResetResetPostReset) {
    std::string log;
    const auto pre = Events::PreReset.Add([&log] { log += "pre "; });
    const auto reset = Events::Reset.Add([&log] { log += "reset "; });
    const auto post = Events::PostReset.Add([&log] { log += "post"; });
    Events::RequestReset();
    EXPECT_EQ(log, "pre reset post");
    // The closures hold a reference to the local log, so they have to leave the static events
    // before this function returns.
    Events::PreReset -= pre;
    Events::Reset -= reset;
    Events::PostReset -= post;
}

}  // namespace
