#pragma once

#include "game/world/entities/element.h"

namespace Tavrin::Application::Entities {

// Distant scenery that travels with the main camera. Created at every reset from the location's
// template and removed by the element cleanup before the next one.
class Background : public Element {
  public:
    // Share of the camera's travel the background gives back in the race: it keeps 0.7 of the
    // camera's speed and slowly falls behind.
    static constexpr float moveFactor = 0.3f;

    Background();

    // In the Game phase only: local position = -(camera's world position) × moveFactor.
    void Update() override;

  protected:
    // Under the camera keeping its local values, then at the world origin.
    void OnCreate() override;
};

}  // namespace Tavrin::Application::Entities
