#include "framework/inspector/event_asset.h"

#include <spdlog/spdlog.h>

#include "framework/core/events.h"

namespace Tavrin::Inspector {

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
        Events::Get(record.name).Subscribe(trigger);
    }
}

std::size_t EventAsset::SubscribeAll(bool (*isA)(const DataAsset&)) {
    static std::vector<std::shared_ptr<DataAsset>> kept;
    std::size_t subscribed = 0;
    for (std::shared_ptr<DataAsset>& asset : DataAssets::LoadAll(resourcePath)) {
        if (!isA(*asset)) continue;
        static_cast<EventAsset&>(*asset).Subscribe();
        kept.push_back(std::move(asset));
        ++subscribed;
    }
    return subscribed;
}

std::string EventAsset::Where(std::size_t node) const {
    return path() + ": nodes[" + std::to_string(node) + "]";
}

}  // namespace Tavrin::Inspector
