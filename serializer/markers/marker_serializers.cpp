#include "serializer/markers/marker_serializers.h"

#include "serializer/engine_serializers/apply.h"

// The behaviour key group in its stored order.
#define TAVRIN_BEHAVIOUR_KEYS(K)                                                      \
    {"useGUILayout", &K::useGUILayout}, {"enabled", &K::enabled}, {"tag", &K::tag}, { \
        "name", &K::name                                                              \
    }

namespace Tavrin::Serialization {

void BehaviourKeys::ApplyTo(engine::Component& component) const {
    component.SetEnabled(enabled);
    SetTagAndName(component.object(), tag, name);
}

void BehaviourKeys::CaptureFrom(const engine::Component& component) {
    enabled = component.enabled();
    tag = component.object().tag();
    name = component.object().name();
}

const engine::data::FieldTable<CustomBlockActiveZoneSerializer>& CustomBlockActiveZoneSerializer::Fields() {
    using K = CustomBlockActiveZoneSerializer;
    static const engine::data::FieldTable<K> table{TAVRIN_BEHAVIOUR_KEYS(K)};
    return table;
}

void CustomBlockActiveZoneSerializer::Apply(CustomBlockActiveZone& zone) {
    ApplyTo(zone);
}

void CustomBlockActiveZoneSerializer::Capture(const CustomBlockActiveZone& zone) {
    CaptureFrom(zone);
}

const engine::data::FieldTable<CustomBlockGenerationSerializer>& CustomBlockGenerationSerializer::Fields() {
    using K = CustomBlockGenerationSerializer;
    static const engine::data::FieldTable<K> table{TAVRIN_BEHAVIOUR_KEYS(K), {"position", &K::position}};
    return table;
}

void CustomBlockGenerationSerializer::Apply(CustomBlockGeneration& marker) {
    ApplyTo(marker);
    marker.position = position;
}

void CustomBlockGenerationSerializer::Capture(const CustomBlockGeneration& marker) {
    CaptureFrom(marker);
    position = marker.position;
}

}  // namespace Tavrin::Serialization
