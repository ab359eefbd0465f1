#pragma once

#include "game/racers/character/parts/character_part.h"

namespace Tavrin::Application::Entities {

// A glider, parachute or jetpack that a racer carries. It tells its owner when it is destroyed, so
// the racer never keeps a reference to a vehicle that is gone.
class Vehicle : public CharacterPart {
  public:
    // The racer left the vehicle behind.
    virtual void OnAbandoned() {}
    // The menus' showcase pose.
    virtual void PlayPreviewAnimation() {}
    void OnDestroy() override;

  protected:
    Vehicle() = default;
};

}  // namespace Tavrin::Application::Entities
