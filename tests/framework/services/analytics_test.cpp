/*
 * Raises the level, stage and item events and checks that each arrives at its analytics slot with
 * its arguments, then checks the lookup of event parameters by name. RaiseAll is shared by the
 * bound and the unbound case, so the expected list must follow its order and its numbers.
 */
#include <gtest/gtest.h>

#include "framework/services/analytics.h"
#include "service_test.h"

namespace Tavrin {
namespace {

using Testing::ServiceTest;
using Strings = std::vector<std::string>;

class AnalyticsTest : public ServiceTest {
  protected:
    static void RaiseAll() {
        const ItemData item{"gliders", "dragon", 3};
        Events::LevelStarted.Call(4);
        Events::LevelSucceed.Call(4, 120);
        Events::LevelFinished.Call(4);
        Events::LevelFailed.Call(5, 7);
        Events::StageStarted.Call(5, 1);
        Events::StageSucceed.Call(5, 1);
        Events::StageFailed.Call(5, 2);
        Events::StageFinished.Call(5, 2);
        Events::ItemUnlocked.Call(item);
        Events::ItemRejected.Call(item);
    }
};

TEST_F(AnalyticsTest, EventsReachTheirSlotsInRaiseOrder) {
    Strings calls;
    auto& slots = Analytics::slots();
    // There is one factory for each handler signature. The handlers refer to the local `calls`, so
    // they may run only while this test body does; `name` can stay a pointer because it is given
    // string literals.
    auto one = [&calls](const char* name) {
        return [&calls, name](int a) { calls.push_back(std::string(name) + " " + std::to_string(a)); };
    };
    auto two = [&calls](const char* name) {
        return [&calls, name](int a, int b) {
            calls.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
        };
    };
    auto item = [&calls](const char* name) {
        return [&calls, name](const ItemData& data) {
            calls.push_back(std::string(name) + " " + data.groupName + "/" + data.itemName);
        };
    };
    // The slots are bound in another order than RaiseAll uses: levelFinished is second here but is
    // raised third. The order in `calls` therefore comes from the events, not from the binding.
    slots.levelStarted.Append(one("levelStarted"));
    slots.levelFinished.Append(one("levelFinished"));
    slots.levelSucceed.Append(two("levelSucceed"));
    slots.levelFailed.Append(two("levelFailed"));
    slots.stageStarted.Append(two("stageStarted"));
    slots.stageSucceed.Append(two("stageSucceed"));
    slots.stageFailed.Append(two("stageFailed"));
    slots.stageFinished.Append(two("stageFinished"));
    slots.itemUnlocked.Append(item("itemUnlocked"));
    slots.itemRejected.Append(item("itemRejected"));
    RaiseAll();
    EXPECT_EQ(calls, (Strings{"levelStarted 4", "levelSucceed 4 120", "levelFinished 4", "levelFailed 5 7",
                              "stageStarted 5 1", "stageSucceed 5 1", "stageFailed 5 2", "stageFinished 5 2",
                              "itemUnlocked gliders/dragon", "itemRejected gliders/dragon"}));
}

TEST_F(AnalyticsTest, NothingBoundIsQuiet) {
    Analytics::EnsureInitialized();
    EXPECT_NO_THROW(RaiseAll());
}

TEST_F(AnalyticsTest, EventParametersByName) {
    // Two parameters share a name on purpose. Get and set both act on the first match, so the 10
    // becomes 11 and the 20 stays.
    AnalyticsEvent event{"1", "level", "", {{"score", "", 10}, {"score", "", 20}}};
    EXPECT_EQ(std::any_cast<int>(event.GetParameter("score")), 10) << "the first of that name";
    event.SetParameter("score", 11);
    EXPECT_EQ(std::any_cast<int>(event.parameters[0].value), 11);
    EXPECT_EQ(std::any_cast<int>(event.parameters[1].value), 20);
    try {
        (void)event.GetParameter("coins");
        FAIL() << "no parameter of that name";
    } catch (const std::out_of_range& e) {
        // The name in the message is that of the parameter asked for.
        EXPECT_STREQ(e.what(), "Event with name <b>coins</b> did not found");
    }
    // Setting an absent name throws as well; it does not add a parameter.
    EXPECT_THROW(event.SetParameter("coins", 1), std::out_of_range);
}

}  // namespace
}  // namespace Tavrin
