/*
 * Holds the event name map to three sources: the macro lists that declare the events, the shipped
 * sound and vibration assets that name them as text, and the event objects themselves. The map is
 * static state shared between the tests, so those that read it call Register first, which may be
 * repeated.
 */
#include "game/events.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/data.h"
#include "engine/data/node.h"
#include "game/progression_events.h"
#include "game/racer_events.h"
#include "game/world_events.h"

namespace {

namespace App = Tavrin::Application;

// The names as the two registries declare them, game first: the order the name map must keep.
std::vector<std::string> DeclaredNames() {
    std::vector<std::string> names;
// Turns a list entry into its name as text and ignores its other arguments, so the expected names
// come from the declarations and need no second list.
#define TAVRIN_NAME_OF(eventName, ...) names.emplace_back(#eventName);
    TAVRIN_GAME_EVENTS(TAVRIN_NAME_OF)
    TAVRIN_WORLD_EVENTS(TAVRIN_NAME_OF)
    TAVRIN_RACER_EVENTS(TAVRIN_NAME_OF)
    TAVRIN_PROGRESSION_EVENTS(TAVRIN_NAME_OF)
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
    // The lists must add up to 170 names; adding or removing an event means changing these counts
    // too.
    EXPECT_EQ(declared.size(), 80u + 90u) << "80 game events and 90 framework events";
    EXPECT_EQ(MapNames(), declared);
    // A set drops duplicates, so its size equals the list's size only when no name occurs twice.
    EXPECT_EQ(std::set<std::string>(declared.begin(), declared.end()).size(), declared.size())
        << "every name is one event";

    App::Events::Register();  // again: nothing changes
    EXPECT_EQ(MapNames(), declared);
    // Addresses are compared, so the map must hand out the declared event object and not an equal
    // copy.
    EXPECT_EQ(&App::Events::Get("CoinCollected"), &App::WorldEvents::CoinCollected);
    EXPECT_EQ(&App::Events::Get("PreReset"), &App::Events::PreReset);
}

// The shipped assets name their events as text: a typo would only show as a log line at start-up
// and a silent sound or haptic in play.
TEST(ApplicationEvents, EveryEventTheShippedSoundAndVibrationAssetsNameExists) {
    App::Events::Register();
    for (const char* file : {"sounds.events.yaml", "vibrations.events.yaml"}) {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(TAVRIN_TEST_FIXTURES) + "/../../assets/CustomSettings/" + file);
        ASSERT_TRUE(in) << "missing";
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> names;
        // Walks nodes, then events, then name. A name that is not text is kept as a marker, so it
        // fails the lookup below instead of being passed over.
        engine::data::ParseYaml(text.str(), file, [&names](const engine::data::Node& root, auto&) {
            root.VisitMember("nodes", [&names](const engine::data::Node& nodes) {
                nodes.ForEachElement([&names](std::size_t, const engine::data::Node& node) {
                    node.VisitMember("events", [&names](const engine::data::Node& events) {
                        events.ForEachElement([&names](std::size_t, const engine::data::Node& event) {
                            event.VisitMember("name", [&names](const engine::data::Node& name) {
                                names.push_back(name.AsString().value_or("<not text>"));
                            });
                        });
                    });
                });
            });
        });
        // Without this check a changed file layout would yield no names and the loop would pass
        // having compared nothing.
        EXPECT_FALSE(names.empty());
        for (const std::string& name : names) EXPECT_TRUE(App::Events::Contains(name)) << name;
    }
}

TEST(ApplicationEvents, RequestCustomResetPassesTheDelay) {
    // Starts at -1 so that the default delay of 0 shows that the handler ran.
    float received = -1;
    const auto handler = App::Events::CustomReset.Add([&received](float delay) { received = delay; });
    App::Events::RequestCustomReset();
    EXPECT_EQ(received, 0.0f);
    App::Events::RequestCustomReset(1.5f);
    EXPECT_EQ(received, 1.5f);
    // The handler writes to a local variable, so it must be gone from the static event before the
    // test returns.
    App::Events::CustomReset -= handler;
}

}  // namespace
