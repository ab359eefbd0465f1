/*
 * Maps the stored keys of the small value structs shared by several records to their members, one
 * table per struct. Each table is a function-local static, built on its first use and then handed
 * out by reference. Entries hold pointers to members rather than values, so a single table serves
 * every instance of its struct.
 */
#include "serializer/engine_serializers/value_groups.h"

namespace Tavrin::Serialization {

const engine::data::FieldTable<BoundsValue>& BoundsValue::Fields() {
    static const engine::data::FieldTable<BoundsValue> table{{"center", &BoundsValue::center},
                                                             {"extents", &BoundsValue::extents}};
    return table;
}

const engine::data::FieldTable<SoftJointLimitValue>& SoftJointLimitValue::Fields() {
    using V = SoftJointLimitValue;
    // The strings are the keys the block data uses: renaming a member is free, but changing a
    // string stops it matching data already stored.
    static const engine::data::FieldTable<V> table{{"m_Limit", &V::m_Limit},
                                                   {"m_Bounciness", &V::m_Bounciness},
                                                   {"m_ContactDistance", &V::m_ContactDistance}};
    return table;
}

const engine::data::FieldTable<SoftJointLimitSpringValue>& SoftJointLimitSpringValue::Fields() {
    using V = SoftJointLimitSpringValue;
    static const engine::data::FieldTable<V> table{{"m_Spring", &V::m_Spring}, {"m_Damper", &V::m_Damper}};
    return table;
}

const engine::data::FieldTable<JointDriveValue>& JointDriveValue::Fields() {
    using V = JointDriveValue;
    static const engine::data::FieldTable<V> table{{"m_PositionSpring", &V::m_PositionSpring},
                                                   {"m_PositionDamper", &V::m_PositionDamper},
                                                   {"m_MaximumForce", &V::m_MaximumForce}};
    return table;
}

const engine::data::FieldTable<JointMotorValue>& JointMotorValue::Fields() {
    using V = JointMotorValue;
    // Entries may differ in type: m_FreeSpin is an int beside two floats, and the entry follows
    // the member's declared type.
    static const engine::data::FieldTable<V> table{
        {"m_TargetVelocity", &V::m_TargetVelocity}, {"m_Force", &V::m_Force}, {"m_FreeSpin", &V::m_FreeSpin}};
    return table;
}

const engine::data::FieldTable<JointSpringValue>& JointSpringValue::Fields() {
    using V = JointSpringValue;
    // These keys carry no m_ prefix, unlike those of the other joint groups, so the spelling can't
    // be made uniform without breaking the match with the data.
    static const engine::data::FieldTable<V> table{
        {"spring", &V::spring}, {"damper", &V::damper}, {"targetPosition", &V::targetPosition}};
    return table;
}

const engine::data::FieldTable<LightBakingOutputValue>& LightBakingOutputValue::Fields() {
    using V = LightBakingOutputValue;
    // A member left out of this list keeps its default from the header, since the table is the
    // only link made here between key and member.
    static const engine::data::FieldTable<V> table{{"probeOcclusionLightIndex", &V::probeOcclusionLightIndex},
                                                   {"occlusionMaskChannel", &V::occlusionMaskChannel},
                                                   {"lightmapBakeType", &V::lightmapBakeType},
                                                   {"mixedLightingMode", &V::mixedLightingMode},
                                                   {"isBaked", &V::isBaked}};
    return table;
}

}  // namespace Tavrin::Serialization
