#pragma once

#include "framework/panels/panel.h"

namespace Tavrin::Application::Kit {

// A panel that also has rules of its own: when the current screen lists it, it shows if its rules
// allow and hides otherwise; on a screen that does not list it, the screen's change decides.
inline void ShowOrHideByRules(Tavrin::Panels::Panel& panel) {
    if (!panel.IsShowAvailableWithStates()) return;
    if (panel.IsShowAvailable())
        panel.Show();
    else
        panel.Hide();
}

}  // namespace Tavrin::Application::Kit
