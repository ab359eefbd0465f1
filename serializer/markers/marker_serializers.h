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
};

class CustomBlockActiveZoneSerializer
    : public SerializerOf<CustomBlockActiveZoneSerializer, CustomBlockActiveZone>,
      public BehaviourKeys {
  public:
    static constexpr const char* kKey = "CustomBlockActiveZone";
    static constexpr bool kAuthored = true;

    static const ComponentTable<CustomBlockActiveZoneSerializer, Component>& Table();
};

class CustomBlockGenerationSerializer
    : public SerializerOf<CustomBlockGenerationSerializer, CustomBlockGeneration>,
      public BehaviourKeys {
  public:
    static constexpr const char* kKey = "CustomBlockGeneration";
    static constexpr bool kAuthored = true;
    glm::vec3 position{0.f};

    static const ComponentTable<CustomBlockGenerationSerializer, Component>& Table();
};

}  // namespace Tavrin::Serialization
