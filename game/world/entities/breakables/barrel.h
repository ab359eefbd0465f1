#pragma once

#include "game/world/entities/breakables/blowable.h"

namespace Tavrin::Application::Entities {

class AerostatWithBarrel;
class Particles;

// A barrel of explosives, on the track or hanging under a balloon. It blows up at most once
// between two creations.
class Barrel : public Blowable {
  public:
    Barrel() { SetContactKind(Contact::Kind::Barrel); }
    static constexpr float kDetachedBlowDelay = 0.3f;  // seconds of scaled time

    // Its own reaction replaces the parts invoked on racers: it blows up and breaks, then the
    // balloon it hangs under does too.
    void OnInteractionWithCharacter(Character& character) override;
    // Raises BarrelBlow (and BarrelBlowFromPlayer for the player), plays the explosion detached.
    void OnBlow(Character& character) override;
    // Lets go of the balloon: it falls as a free body and blows up kDetachedBlowDelay later,
    // on behalf of the racer that hit the balloon.
    virtual void Detach(Character& character);

    bool isBlown() const { return isBlown_; }

    Particles* explosion = nullptr;

  protected:
    void OnCreate() override;

  private:
    // OnBlow and Brake, unless it blew up already.
    void Explode(Character& character);

    bool isBlown_ = false;
};

}  // namespace Tavrin::Application::Entities
