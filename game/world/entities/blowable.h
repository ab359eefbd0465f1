#pragma once

#include "game/world/entities/brakeable.h"

namespace Tavrin::Application::Entities {

// A breakable that explodes.
class Blowable : public Brakeable {
  public:
    // Its own reaction replaces the parts invoked on racers.
    void OnInteractionWithCharacter(Character& character) override;
    bool IsShouldFireCharacterHitEvent() const override { return false; }
    virtual void OnBlow(Character& character) = 0;
};

}  // namespace Tavrin::Application::Entities
