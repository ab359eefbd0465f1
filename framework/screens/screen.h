#pragma once

#include "framework/entities/presentation.h"

namespace Tavrin::Screens {

// A full-screen presentation tied to the UI state of its class name: entering the state shows it,
// leaving it hides it.
class Screen : public Presentations::Presentation {
  public:
    // Links to the UI state at the first start; fails when no state has the class's name.
    void Start() override;
};

}  // namespace Tavrin::Screens
