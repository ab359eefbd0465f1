#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "framework/entities/node.h"

namespace engine::physics {
class Collider;
}

namespace Tavrin::Application::Entities {

// Decoration: while enabled, sends a plane flying loops at a random point of its zone (the
// collider on its own object) every `delayBetweenPlanes` seconds.
class PlanesWithLoopsSpawner : public Tavrin::Entities::Node {
  public:
    static constexpr float kPlaneLifetime = 2.f;

    float delayBetweenPlanes = 1.f;

    void OnEnable() override;

    // A point of the zone's world bounding box, each axis drawn uniformly; the spawner's own
    // position without a zone.
    glm::vec3 RandomPointInZone();

  private:
    void SpawnPlane();
    float Random01();

    engine::physics::Collider* loopsSpawnZone_ = nullptr;
    // Its own numbers: decoration must not move the race's random stream.
    std::uint32_t random_ = 0x2545F491u;
};

}  // namespace Tavrin::Application::Entities
