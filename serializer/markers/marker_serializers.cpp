/*
 * Builds the tables that tie the two block markers to their stored records; each is a
 * function-local static, made at the first call and shared by later ones.
 */
#include "serializer/markers/marker_serializers.h"

namespace Tavrin::Serialization {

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
    // Beside the shared behaviour entries, this record has one key of its own, tied to the
    // component's position.
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>(),
                                            F::Bound("position", &S::position, Assigns(&C::position))};
    return table;
}

}  // namespace Tavrin::Serialization
