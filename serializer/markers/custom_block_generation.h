#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace Tavrin::Serialization {

// Shifts the laying cursor after the block that carries it, before the block's length is added:
// the next block starts at this block's position + position + (0, 0, length).
class CustomBlockGeneration : public engine::Component {
  public:
    glm::vec3 position{0.f};  // world units
};

}  // namespace Tavrin::Serialization
