#pragma once

#include <string>

#include "game/world/serialization/registration.h"
#include "serializer/serializer_fixture.h"

// The serializer layer's world over the game's own asset folder, with the classes and records of
// the world objects the shipped blocks carry.
class ShippedWorld : public SerializerWorld {
  public:
    ShippedWorld() : SerializerWorld(std::string(TAVRIN_TEST_FIXTURES) + "/../../assets") {
        Tavrin::Serialization::RegisterBlockObjectTypes();
    }
};
