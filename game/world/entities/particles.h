#pragma once

#include "game/world/entities/element.h"

namespace engine::fx {
class ParticleSystem;
}

namespace Tavrin::Application::Entities {

// A particle effect entity around the particle system on its own object.
class Particles : public Element {
  public:
    // Plays the system (and those below it), then disposes the element after `lifetime` seconds
    // of scaled time.
    virtual void Play(float lifetime);
    // Play(3); detached, the effect leaves its owner keeping its world place, so it outlives it.
    void Play(bool detach);
    static constexpr float kDetachedLifetime = 3.f;
    float lifetime() const { return lifetime_; }

  protected:
    void OnCreate() override;

  private:
    engine::fx::ParticleSystem* particleSystem_ = nullptr;
    float lifetime_ = 0.f;
};

}  // namespace Tavrin::Application::Entities
