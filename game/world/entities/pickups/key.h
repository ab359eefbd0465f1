#pragma once

#include <glm/vec3.hpp>

#include "game/world/entities/pickups/magnetable.h"

namespace Tavrin::Application::Entities {

class Particles;

// The level's key: shown while the level's key is still to be found, it flies to the counter when
// collected.
class Key : public Magnetable {
  public:
    static constexpr float magnetEpsilon = 1.f;
    static constexpr float kFlyTime = 1.f;
    static constexpr float kIdleParticlesLifetime = 99999.f;  // while the key is there

    // The parts, then, for the player only, Collect().
    void OnInteractionWithCharacter(Character& character) override;
    // Once: flies to the counter, plays the pick-up effect detached, raises KeyCollected and adds a
    // chest key.
    void Collect() override;

    float GetMagnetDistance() const override;
    float GetMagnetSpeed() const override;
    float GetMagnetEpsilon() const override { return magnetEpsilon; }

    // Re-parents the key to the race camera's counter node and shrinks it away there.
    virtual void FlyToCounter();
    // In develop mode always; otherwise while the current level's key is not collected yet.
    virtual bool IsAvailable() const;

    // Where the key ends below the counter node, for a screen of that aspect (width / height).
    static glm::vec3 CounterPoint(float aspect);

    Particles* collectParticles = nullptr;

  protected:
    // A key already found hides with everything beside it under its parent.
    void OnCreate() override;
};

}  // namespace Tavrin::Application::Entities
