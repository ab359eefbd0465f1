#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/event.h"

namespace Tavrin {

// One event whose managers' handlers run in a fixed order: the managers (their owner names) in the
// order their handlers run.
struct EventListeners {
    const IEvent* event = nullptr;
    std::vector<std::string> owners;
};
using ListenerTable = std::vector<EventListeners>;

// Where the managers' handlers stand in the events the app orders. A manager's subscriptions take
// their place from here as they subscribe, so an event's order no longer follows which manager was
// used first. Events the table leaves out, and handlers that are not a manager's (entities,
// closures), keep the order they subscribe in.
class ListenerOrder {
  public:
    // Replaces the table. An event listed twice, or an owner listed twice for one event, is a
    // programming error.
    static void Set(ListenerTable table);
    // The owner's place in the event's order; none when the table leaves the event out. An event
    // the table orders but without a place for the owner is a programming error.
    static std::optional<std::int32_t> PlaceOf(const IEvent& event, std::string_view owner);
    // The owner at a place of the event's order, to read an event's list back; empty when none.
    static std::string_view OwnerAt(const IEvent& event, std::int32_t place);
    // Forgets the table: every event keeps the order its handlers subscribe in.
    static void Clear();
};

}  // namespace Tavrin
