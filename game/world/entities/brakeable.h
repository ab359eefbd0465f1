#pragma once

#include "game/world/entities/trigger_physic_object.h"

namespace Tavrin::Application::Entities {

// An object that breaks into pieces when hit.
class Brakeable : public TriggerPhysicObject {
  public:
    // Its own reaction replaces the parts invoked on racers.
    void OnInteractionWithCharacter(Character& character) override;
    virtual void OnBroked() {}
    // Whether the whole object is hidden once broken.
    virtual bool IsShouldDisableMainObject() const { return true; }
};

}  // namespace Tavrin::Application::Entities
