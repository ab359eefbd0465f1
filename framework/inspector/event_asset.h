#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"

namespace Tavrin::Inspector {

// One event that triggers a node. Only `validated` and `name` matter at run time; the rest is
// what the editor keeps while someone picks the event.
struct EventRecord {
    int eventId = -1;
    // The event's name in the registry ("CoinCollected").
    std::string name = "Enter event name";
    float chance = 1.f;
    std::vector<std::string> suggestedEvents;
    // Records that are not validated are skipped.
    bool validated = false;
    bool editing = false;

    static const engine::data::FieldTable<EventRecord>& Fields();
};

// What a node of an event asset has in common: the events that trigger it.
struct BaseEventNode {
    std::vector<EventRecord> events;

    // Subscribes trigger to every validated event, in list order; events with arguments call it
    // without them. A name the registry does not know is logged with `where` (the asset and the
    // node's key) and skipped, so one bad record does not stop start-up. The subscriptions last
    // until the ResetRegistry resets the managers.
    void SubscribeTrigger(const std::function<void()>& trigger, std::string_view where) const;
};

// Base of the assets that bind a reaction (a sound, a vibration) to named events. They lie under
// "CustomSettings".
class EventAsset : public DataAsset {
  public:
    static constexpr std::string_view resourcePath = "CustomSettings";

    // Subscribes every node, in list order. The asset must outlive its subscriptions.
    virtual void Subscribe() = 0;

    // Loads every asset under "CustomSettings", keeps those of class T and subscribes them, in the
    // store's order, until the managers are reset. Answers how many it subscribed.
    template <class T>
    static std::size_t SubscribeAll();

  protected:
    // "CustomSettings/sounds.events: nodes[2]", for messages.
    std::string Where(std::size_t node) const;

  private:
    static std::size_t SubscribeAll(bool (*isA)(const DataAsset&));
};

template <class T>
std::size_t EventAsset::SubscribeAll() {
    return SubscribeAll([](const DataAsset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; });
}

}  // namespace Tavrin::Inspector
