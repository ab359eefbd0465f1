/*
 * Defines the framework's events from one macro list and keeps a single name map over them and the
 * game's events. The first lookup builds the map and later ones reuse it. Registering game events
 * rebuilds it at once, with theirs ahead of the framework's.
 */
#include "framework/core/events.h"

#include <unordered_map>
#include <vector>

#include "framework/core/exception.h"

namespace Tavrin {

#define TAVRIN_DEFINE_EVENT(eventName, ...) constinit Event<__VA_ARGS__> Events::eventName{#eventName};
TAVRIN_FRAMEWORK_EVENTS(TAVRIN_DEFINE_EVENT)
#undef TAVRIN_DEFINE_EVENT

namespace {

struct NameMap {
    // Borrowed, not copied: the game's array must outlive every rebuild.
    std::span<IEvent* const> game;
    std::vector<IEvent*> order;
    std::unordered_map<std::string_view, IEvent*> byName;
    bool built = false;
};

NameMap& Map() {
    static NameMap map;
    return map;
}

void Add(NameMap& map, IEvent* event) {
    if (!map.byName.emplace(event->name(), event).second) {
        // BuiltMap marks the map built before filling it; unmarking makes the next lookup rebuild
        // rather than use a half-filled map.
        map.built = false;
        throw Exception("An event named " + std::string(event->name()) + " is already registered.");
    }
    map.order.push_back(event);
}

NameMap& BuiltMap() {
    NameMap& map = Map();
    if (map.built) return map;
#define TAVRIN_LIST_EVENT(eventName, ...) &Events::eventName,
    static IEvent* const framework[] = {TAVRIN_FRAMEWORK_EVENTS(TAVRIN_LIST_EVENT)};
#undef TAVRIN_LIST_EVENT
    map.order.clear();
    map.byName.clear();
    map.built = true;
    for (IEvent* event : map.game) Add(map, event);
    for (IEvent* event : framework) Add(map, event);
    return map;
}

}  // namespace

IEvent& Events::Get(std::string_view name) {
    NameMap& map = BuiltMap();
    const auto found = map.byName.find(name);
    if (found == map.byName.end()) throw Exception("There is no event " + std::string(name) + ".");
    return *found->second;
}

bool Events::Contains(std::string_view name) {
    return BuiltMap().byName.contains(name);
}

std::span<IEvent* const> Events::All() {
    return BuiltMap().order;
}

void Events::RequestReset() {
    // A handler that throws ends the sequence, so the later events are not raised.
    PreReset.Call();
    Reset.Call();
    PostReset.Call();
}

void Events::RegisterGameEvents(std::span<IEvent* const> events) {
    NameMap& map = Map();
    map.game = events;
    // An earlier lookup may have built the map without these events.
    map.built = false;
    BuiltMap();
}

}  // namespace Tavrin
