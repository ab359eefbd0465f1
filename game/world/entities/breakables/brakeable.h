#pragma once

#include "game/world/entities/triggers/trigger_physic_object.h"

namespace Tavrin::Application::Entities {

// An object that breaks into pieces when hit.
class Brakeable : public TriggerPhysicObject {
  public:
    // Its own reaction replaces the parts invoked on racers: it breaks.
    void OnInteractionWithCharacter(Character& character) override;
    // Once per creation: creates every piece below it (inactive ones too, in hierarchy order),
    // OnBroked, then disposes the object unless it stays in place.
    void Brake();
    virtual void OnBroked() {}
    // Whether the whole object is disposed once broken.
    virtual bool IsShouldDisableMainObject() const { return true; }

    bool isBroken() const { return isBroken_; }

  protected:
    void OnCreate() override;

  private:
    bool isBroken_ = false;
};

}  // namespace Tavrin::Application::Entities
