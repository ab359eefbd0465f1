#pragma once

#include "framework/entities/node.h"

namespace engine::render {
class Camera;
}

namespace Tavrin::Application::Entities {

// The hidden rig of the previews: the one preview camera and a parent node per model kind. The
// template names them by child: "camera", and "glider", "jetpack", "parachute", "chest", "driver".
class RendererHelper : public Tavrin::Entities::Node {
  public:
    struct Parents {
        Tavrin::Entities::Node* glider = nullptr;
        Tavrin::Entities::Node* jetpack = nullptr;
        Tavrin::Entities::Node* parachute = nullptr;
        Tavrin::Entities::Node* chest = nullptr;
        Tavrin::Entities::Node* driver = nullptr;
    };

    engine::render::Camera* camera = nullptr;
    Parents parents;

  protected:
    // Finds the camera and the parents; a template missing one fails naming it.
    void OnCreate() override;
};

// Turns its object about its local vertical axis by a degree every frame.
class RendererParent : public Tavrin::Entities::Node {
  public:
    static constexpr float degreesPerFrame = 1.f;

    RendererParent();
    void Update() override;
};

}  // namespace Tavrin::Application::Entities
