#pragma once

namespace engine {
class Transform;
}

namespace Tavrin::Application::Generation {

// Where the track is laid around: the followed transform's world z when one is set (the race
// camera, a test driver) while its object lives, else the framework's main camera, else 0.
class GenerationAnchor {
  public:
    static float z();
    // Null returns to the main camera.
    static void Follow(const engine::Transform* transform);
};

}  // namespace Tavrin::Application::Generation
