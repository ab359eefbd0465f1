#pragma once

#include <string_view>

#include "game/world/entities/breakables/blowable.h"

namespace engine::fx {
class Animation;
}

namespace Tavrin::Application::Entities {

class Particles;

// A balloon: it sways on its idle clip and bursts when a racer flies into it.
class AerostatSimple : public Blowable {
  public:
    static constexpr std::string_view idleAnimationName = "Aerostat.Idle";
    static constexpr float kMaxIdleDelay = 2.f;  // seconds before the idle clip starts

    // Plays the explosion detached, raises AerostatBlow (and AerostatBlowFromPlayer for the
    // player).
    void OnBlow(Character& character) override;

    engine::fx::Animation* animations = nullptr;  // may be none
    Particles* explosion = nullptr;

  protected:
    // Starts the idle clip after a random delay, so neighbouring balloons do not sway in step.
    void OnCreate() override;
};

}  // namespace Tavrin::Application::Entities
