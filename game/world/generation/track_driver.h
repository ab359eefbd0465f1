#pragma once

#include "engine/core/component.h"

namespace Tavrin::Application::Generation {

// Stands in for the race camera in headless runs: moves its object along +z at a fixed speed
// while the phase is Game or Jetpack, and makes generation follow it.
class TrackDriver : public engine::Component {
  public:
    explicit TrackDriver(float unitsPerSecond);
    ~TrackDriver() override;

    // Creates the driver at z 0, makes generation follow it and switches the phase to Game.
    static TrackDriver& Start(float unitsPerSecond);

    void Update() override;

  private:
    float speed_;
};

}  // namespace Tavrin::Application::Generation
