#pragma once

#include "game/world/entities/pickups/magnetable.h"

namespace Tavrin::Application::Entities {

class Particles;

// A coin: any racer's touch collects it, bots' included.
class Coin : public Magnetable {
  public:
    static constexpr float kSpinDegreesPerSecond = 100.f;
    static constexpr float kRise = 3.f;  // units up over kRiseTime when the magnet is off
    static constexpr float kRiseTime = 0.2f;

    // Its own reaction replaces the parts invoked on racers.
    void OnInteractionWithCharacter(Character& character) override;
    // Once: raises CoinCollected, plays the pick-up effect detached, then vanishes at once with
    // the magnet on, else after rising.
    void Collect() override;

    float GetMagnetDistance() const override;
    float GetMagnetSpeed() const override;
    float GetMagnetEpsilon() const override { return 1.f; }
    bool IsMagnetAvailable() const override;

    Particles* collectParticles = nullptr;

  protected:
    void OnCreate() override;
};

// The endless spin of a pickup about its local y axis, each turn continuing from the last.
void StartSpin(Tavrin::Entities::Node& pickup, float degreesPerSecond);

}  // namespace Tavrin::Application::Entities
