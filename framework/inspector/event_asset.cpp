/*
 * Binds the nodes of event assets to named events and records how to undo each binding.
 * SubscribeAll loads the assets, has those of the wanted class subscribe their nodes, and stores
 * them; SubscribeTrigger stores one removal for every subscription it makes. Both write to the
 * same managed state, because the triggers point into the stored assets.
 */
#include "framework/inspector/event_asset.h"

#include <spdlog/spdlog.h>

#include "framework/core/events.h"
#include "framework/core/static_manager.h"

namespace Tavrin::Inspector {

namespace {

// The assets SubscribeAll keeps, and the removal of every trigger subscribed, so a reset takes
// the triggers off the events before the assets go.
struct Subscribed {
    std::vector<std::shared_ptr<DataAsset>> kept;
    std::vector<std::function<void()>> removals;
};

void Unsubscribe(Subscribed& subscribed) {
    // The list is taken out first, so a removal that reached the shared state could not disturb
    // this loop.
    const std::vector<std::function<void()>> removals = std::move(subscribed.removals);
    subscribed.removals.clear();
    for (const std::function<void()>& remove : removals) remove();
}
using Manager = StaticManager<Subscribed, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.Inspector.EventAsset", .reset = &Unsubscribe};

Subscribed& Current() {
    return Manager::state();
}

}  // namespace

const engine::data::FieldTable<EventRecord>& EventRecord::Fields() {
    static const engine::data::FieldTable<EventRecord> table{
        {"eventId", &EventRecord::eventId},     {"name", &EventRecord::name},
        {"chance", &EventRecord::chance},       {"suggestedEvents", &EventRecord::suggestedEvents},
        {"validated", &EventRecord::validated}, {"editing", &EventRecord::editing},
    };
    return table;
}

void BaseEventNode::SubscribeTrigger(const std::function<void()>& trigger, std::string_view where) const {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const EventRecord& record = events[i];
        if (!record.validated) continue;
        if (!Events::Contains(record.name)) {
            spdlog::error("There is no event <b>{}</b> ({}.events[{}]); record skipped", record.name, where,
                          i);
            continue;
        }
        // Comes before the removal is stored, so Unsubscribe is registered by the time there is
        // something to undo.
        Manager::RegisterReset(kManager);
        Current().removals.push_back(Events::Get(record.name).Subscribe(trigger));
    }
}

std::size_t EventAsset::SubscribeAll(bool (*isA)(const DataAsset&)) {
    std::size_t subscribed = 0;
    for (std::shared_ptr<DataAsset>& asset : DataAssets::LoadAll(resourcePath)) {
        if (!isA(*asset)) continue;
        // The cast is unchecked: it relies on isA having accepted the object as a class derived
        // from EventAsset.
        static_cast<EventAsset&>(*asset).Subscribe();
        // Moving empties the loaded list's pointer, so this must stay the last use of asset.
        Current().kept.push_back(std::move(asset));
        ++subscribed;
    }
    return subscribed;
}

std::string EventAsset::Where(std::size_t node) const {
    return path() + ": nodes[" + std::to_string(node) + "]";
}

}  // namespace Tavrin::Inspector
