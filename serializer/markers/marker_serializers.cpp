#include "serializer/markers/marker_serializers.h"

namespace Tavrin::Serialization {
namespace {

// First in every behaviour record; useGUILayout is stored and inert.
template <class S, class C>
std::vector<ComponentField<S, C>> BehaviourEntries() {
    using F = FieldsOf<S, C>;
    using K = BehaviourKeys;
    return {
        F::Inert("useGUILayout", &K::useGUILayout),
        F::Bound("enabled", &K::enabled, Sets(&engine::Component::enabled, &engine::Component::SetEnabled)),
        F::Bound("tag", &K::tag, ObjectTag()), F::Bound("name", &K::name, ObjectName())};
}

}  // namespace

const ComponentTable<CustomBlockActiveZoneSerializer, CustomBlockActiveZone>&
CustomBlockActiveZoneSerializer::Table() {
    static const ComponentTable<CustomBlockActiveZoneSerializer, CustomBlockActiveZone> table{
        BehaviourEntries<CustomBlockActiveZoneSerializer, CustomBlockActiveZone>()};
    return table;
}

const ComponentTable<CustomBlockGenerationSerializer, CustomBlockGeneration>&
CustomBlockGenerationSerializer::Table() {
    using S = CustomBlockGenerationSerializer;
    using C = CustomBlockGeneration;
    using F = FieldsOf<S, C>;
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>(),
                                            F::Bound("position", &S::position, Assigns(&C::position))};
    return table;
}

}  // namespace Tavrin::Serialization
