#include "game/events.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace App = Tavrin::Application;

// The names as the two registries declare them, game first: the order the name map must keep.
std::vector<std::string> DeclaredNames() {
    std::vector<std::string> names;
#define TAVRIN_NAME_OF(eventName, ...) names.emplace_back(#eventName);
    TAVRIN_GAME_EVENTS(TAVRIN_NAME_OF)
    TAVRIN_FRAMEWORK_EVENTS(TAVRIN_NAME_OF)
#undef TAVRIN_NAME_OF
    return names;
}

std::vector<std::string> MapNames() {
    std::vector<std::string> names;
    for (const auto* event : App::Events::All()) names.emplace_back(event->name());
    return names;
}

TEST(ApplicationEvents, NameMapHoldsEveryDeclaredEventOnceGameEventsFirst) {
    App::Events::Register();
    const std::vector<std::string> declared = DeclaredNames();
    EXPECT_EQ(declared.size(), 80u + 90u) << "80 game events and 90 framework events";
    EXPECT_EQ(MapNames(), declared);
    EXPECT_EQ(std::set<std::string>(declared.begin(), declared.end()).size(), declared.size())
        << "every name is one event";

    App::Events::Register();  // again: nothing changes
    EXPECT_EQ(MapNames(), declared);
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
