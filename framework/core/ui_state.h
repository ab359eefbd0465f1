#pragma once

#include "framework/core/state.h"

namespace Tavrin {

namespace Presentations {
class Presentation;
}

// A state of the UI machine, usually linked to the screen or popup of the same name.
class UIState : public State {
  public:
    // Leaves the state; by default back to the machine's previous state.
    virtual void CloseState();

    // What the back button does while this state's presentation is the top popup: the popup's own
    // answer, set by the popup when it links; null closes the popup.
    using BackAnswer = bool (*)(Presentations::Presentation& screen);

    // The presentation linked to this state, or null.
    Presentations::Presentation* screen = nullptr;
    BackAnswer backPressed = nullptr;
};

}  // namespace Tavrin
