#pragma once

#include "framework/entities/node.h"

namespace engine::render {
class Camera;
}

namespace Tavrin::Entities {

// Marks a camera object: the main and the UI camera are made from templates of this class.
class Camera : public Node {
  public:
    // The first camera of the object or of its active descendants; null without one.
    virtual engine::render::Camera* GetCamera() const;
};

}  // namespace Tavrin::Entities
