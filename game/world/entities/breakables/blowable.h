#pragma once

#include "game/world/entities/breakables/brakeable.h"

namespace Tavrin::Application::Entities {

// A breakable that explodes.
class Blowable : public Brakeable {
  public:
    // Its own reaction replaces the parts invoked on racers: it blows up, then breaks.
    void OnInteractionWithCharacter(Character& character) override;
    bool IsShouldFireCharacterHitEvent() const override { return false; }
    virtual void OnBlow(Character& character) = 0;
    // The explosion alone, without breaking.
    void Blow(Character& character) { OnBlow(character); }
};

}  // namespace Tavrin::Application::Entities
