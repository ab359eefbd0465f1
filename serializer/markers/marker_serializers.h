/*
 * Declares the stored records of the two block markers, each paired with its live component
 * through SerializerOf and described by one shared field table. The active zone adds no value to
 * the behaviour keys; the generation record also carries a cursor shift.
 */
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "serializer/base_serializer.h"
#include "serializer/behaviour_keys.h"
#include "serializer/markers/custom_block_active_zone.h"
#include "serializer/markers/custom_block_generation.h"

namespace Tavrin::Serialization {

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
    // Left at zero, the next block starts exactly one block length further along z.
    glm::vec3 position{0.f};

    static const ComponentTable<CustomBlockGenerationSerializer, Component>& Table();
};

}  // namespace Tavrin::Serialization
