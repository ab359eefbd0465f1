/*
 * Keeps one process-wide table giving, per event, the order of its owners. Set checks a new table
 * in full before installing it. PlaceOf turns an owner into its index in that order, and OwnerAt
 * turns an index back into the owner. Events are matched by address, so two with equal names stay
 * distinct.
 */
#include "framework/core/listener_order.h"

#include <algorithm>
#include <utility>

#include "framework/core/exception.h"

namespace Tavrin {
namespace {

// Built on first use, so a call from a static initializer finds it ready.
ListenerTable& Table() {
    static ListenerTable table;
    return table;
}

const EventListeners* Find(const IEvent& event) {
    const ListenerTable& table = Table();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const EventListeners& entry) { return entry.event == &event; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

void ListenerOrder::Set(ListenerTable table) {
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        if (entry->event == nullptr) throw Exception("The listener order names no event.");
        const std::string name(entry->event->name());
        // Searches only the entries before this one; in A, B, A the third entry fails.
        if (std::any_of(table.begin(), entry,
                        [&](const EventListeners& e) { return e.event == entry->event; }))
            throw Exception("The listener order lists " + name + " twice.");
        for (auto owner = entry->owners.begin(); owner != entry->owners.end(); ++owner) {
            if (std::find(entry->owners.begin(), owner, *owner) != owner)
                throw Exception("The listener order of " + name + " lists " + *owner + " twice.");
        }
    }
    // Reached only once every check has passed, so a throw above leaves the former table in force.
    Table() = std::move(table);
}

std::optional<std::int32_t> ListenerOrder::PlaceOf(const IEvent& event, std::string_view owner) {
    const EventListeners* entry = Find(event);
    if (entry == nullptr) return std::nullopt;
    const auto it = std::find(entry->owners.begin(), entry->owners.end(), owner);
    if (it == entry->owners.end())
        throw Exception(std::string(owner) + " handles " + std::string(event.name()) +
                        ", which the listener order does not place it in.");
    return static_cast<std::int32_t>(it - entry->owners.begin());
}

std::string_view ListenerOrder::OwnerAt(const IEvent& event, std::int32_t place) {
    const EventListeners* entry = Find(event);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (entry == nullptr || place < 0 || static_cast<std::size_t>(place) >= entry->owners.size()) return {};
    // The view points into the table, so it must not outlive the next Set or Clear.
    return entry->owners[static_cast<std::size_t>(place)];
}

void ListenerOrder::Clear() {
    Table().clear();
}

}  // namespace Tavrin
