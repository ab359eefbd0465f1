#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "serializer/base_serializer.h"
#include "serializer/markers/custom_block_active_zone.h"
#include "serializer/markers/custom_block_generation.h"

namespace Tavrin::Serialization {

// The keys every record of a behaviour component stores; useGUILayout is stored and inert.
struct BehaviourKeys {
    bool useGUILayout = true;
    bool enabled = true;
    std::string tag = "Untagged";
    std::string name;

    void ApplyTo(engine::Component& component) const;
    void CaptureFrom(const engine::Component& component);
};

class CustomBlockActiveZoneSerializer
    : public SerializerOf<CustomBlockActiveZoneSerializer, CustomBlockActiveZone>,
      public BehaviourKeys {
  public:
    static constexpr const char* kKey = "CustomBlockActiveZone";

    void Apply(CustomBlockActiveZone& zone);
    void Capture(const CustomBlockActiveZone& zone);
    static const engine::data::FieldTable<CustomBlockActiveZoneSerializer>& Fields();
};

class CustomBlockGenerationSerializer
    : public SerializerOf<CustomBlockGenerationSerializer, CustomBlockGeneration>,
      public BehaviourKeys {
  public:
    static constexpr const char* kKey = "CustomBlockGeneration";
    glm::vec3 position{0.f};

    void Apply(CustomBlockGeneration& marker);
    void Capture(const CustomBlockGeneration& marker);
    static const engine::data::FieldTable<CustomBlockGenerationSerializer>& Fields();
};

}  // namespace Tavrin::Serialization
