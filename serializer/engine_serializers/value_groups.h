#pragma once

#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/data/field_table.h"

// Value groups that several records store, under the member names the block data uses.
namespace Tavrin::Serialization {

// A local bounding box as centre and half extents.
struct BoundsValue {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};
    static const engine::data::FieldTable<BoundsValue>& Fields();
};

struct SoftJointLimitValue {
    float m_Limit = 0.f;
    float m_Bounciness = 0.f;
    float m_ContactDistance = 0.f;
    static const engine::data::FieldTable<SoftJointLimitValue>& Fields();
};

struct SoftJointLimitSpringValue {
    float m_Spring = 0.f;
    float m_Damper = 0.f;
    static const engine::data::FieldTable<SoftJointLimitSpringValue>& Fields();
};

struct JointDriveValue {
    float m_PositionSpring = 0.f;
    float m_PositionDamper = 0.f;
    // JSON has no infinity: the largest float stands for "no limit".
    float m_MaximumForce = std::numeric_limits<float>::max();
    static const engine::data::FieldTable<JointDriveValue>& Fields();
};

struct JointMotorValue {
    float m_TargetVelocity = 0.f;
    float m_Force = 0.f;
    int m_FreeSpin = 0;
    static const engine::data::FieldTable<JointMotorValue>& Fields();
};

struct JointSpringValue {
    float spring = 0.f;
    float damper = 0.f;
    float targetPosition = 0.f;
    static const engine::data::FieldTable<JointSpringValue>& Fields();
};

// A light's baking output; stored, inert (nothing is baked here).
struct LightBakingOutputValue {
    int probeOcclusionLightIndex = -1;
    int occlusionMaskChannel = -1;
    int lightmapBakeType = 4;
    int mixedLightingMode = 0;
    bool isBaked = false;
    static const engine::data::FieldTable<LightBakingOutputValue>& Fields();
};

}  // namespace Tavrin::Serialization
