#pragma once

#include "game/world/entities/breakables/brakeable.h"

namespace Tavrin::Application::Entities {

// A pane of glass.
class Window : public Brakeable {
  public:
    bool IsShouldFireCharacterHitEvent() const override { return false; }
    // Raises WindowBroked.
    void OnBroked() override;
};

}  // namespace Tavrin::Application::Entities
