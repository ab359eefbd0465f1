#pragma once

#include <string_view>

#include "framework/panels/panel.h"

namespace Tavrin::Application::Kit {

// A panel that also has rules of its own (a level, a vehicle, a setting). The game builds every
// panel template at start-up, before or without a UI machine: such a panel then follows no screen
// and shows only when its rules ask.
class RulePanel : public Tavrin::Panels::Panel {
  public:
    // Joins the UI machine's notifications when there is one.
    void Subscribe() override;
    using Panel::IsShowAvailableWithStates;
    // False without a UI machine.
    bool IsShowAvailableWithStates() override;
    // Leaves every event the panel joined: the game's events outlive its entities.
    void OnDestroy() override;

  protected:
    // When the current screen lists the panel: shown if its rules allow, else hidden. On a screen
    // that does not list it, the screen's change has already decided.
    void ShowOrHideByRules();
};

}  // namespace Tavrin::Application::Kit
