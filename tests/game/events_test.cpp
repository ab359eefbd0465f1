#include "game/events.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

namespace App = Tavrin::Application;

TEST(ApplicationEvents, NameMapHoldsAllEventsGameFirst) {
    App::Events::Register();
    const auto all = App::Events::All();
    ASSERT_EQ(all.size(), 170u);
    EXPECT_EQ(all[0]->name(), "AerostatBlow");
    EXPECT_EQ(all[79]->name(), "StoreDeactivatedItemClick");
    EXPECT_EQ(all[80]->name(), "AdEnabled");
    EXPECT_EQ(all[169]->name(), "VibrationStateChanged");
    std::set<std::string> names;
    for (const auto* event : all) names.emplace(event->name());
    EXPECT_EQ(names.size(), 170u);

    App::Events::Register();  // again: nothing changes
    EXPECT_EQ(App::Events::All().size(), 170u);
    EXPECT_EQ(&App::Events::Get("CoinCollected"), &App::Events::CoinCollected);
    EXPECT_EQ(&App::Events::Get("PreReset"), &App::Events::PreReset);
}

TEST(ApplicationEvents, RequestCustomResetPassesTheDelay) {
    float received = -1;
    const auto handler = App::Events::CustomReset.Add([&received](float delay) { received = delay; });
    App::Events::RequestCustomReset();
    EXPECT_EQ(received, 0.0f);
    App::Events::RequestCustomReset(1.5f);
    EXPECT_EQ(received, 1.5f);
    App::Events::CustomReset -= handler;
}

}  // namespace
