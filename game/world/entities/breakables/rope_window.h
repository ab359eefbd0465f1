#pragma once

#include "game/world/entities/breakables/brakeable.h"

namespace Tavrin::Application::Entities {

// A pane hanging on ropes: only the pane goes, the frame stays.
class RopeWindow : public Brakeable {
  public:
    bool IsShouldFireCharacterHitEvent() const override { return false; }
    bool IsShouldDisableMainObject() const override { return false; }
    // Raises RopeWindowBroked.
    void OnBroked() override;
};

}  // namespace Tavrin::Application::Entities
