#pragma once

#include "framework/entities/presentation.h"

namespace Tavrin::Popups {

// A presentation over the current screen, tied to the UI state of its class name: opening the
// popup shows it, closing it hides it.
class Popup : public Presentations::Presentation {
  public:
    // Links to the UI state at the first start; fails when no state has the class's name.
    void Start() override;
    // The back button while this popup is on top: closes it (true) unless the popup says no.
    virtual bool OnBackPressed();
};

}  // namespace Tavrin::Popups
