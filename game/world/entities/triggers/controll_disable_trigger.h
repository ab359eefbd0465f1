#pragma once

#include "game/world/entities/triggers/trigger.h"

namespace Tavrin::Application::Entities {

// Takes the control away from the racer that enters.
class ControllDisableTrigger : public Trigger {
  public:
    ControllDisableTrigger() { SetContactKind(Contact::Kind::ControllDisableTrigger); }
};

}  // namespace Tavrin::Application::Entities
