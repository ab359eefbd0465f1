/*
 * Lets a panel work with or without a UI state machine: without one it skips Panel's own Subscribe
 * for Presentation's and reports that no screen lists it.
 */
#include "game/ui/kit/rule_panel.h"

#include "framework/controllers/base_ui_state_machine.h"

namespace Tavrin::Application::Kit {

void RulePanel::Subscribe() {
    if (Controllers::BaseUIStateMachine::HasInstance())
        Panel::Subscribe();
    else
        Presentation::Subscribe();
}

bool RulePanel::IsShowAvailableWithStates() {
    return Controllers::BaseUIStateMachine::HasInstance() && Panel::IsShowAvailableWithStates();
}

void RulePanel::OnDestroy() {
    // Leaves the events before the base class tears the panel down.
    Unsubscribe();
    Panel::OnDestroy();
}

void RulePanel::ShowOrHideByRules() {
    if (!IsShowAvailableWithStates()) return;
    if (IsShowAvailable())
        Show();
    else
        Hide();
}

}  // namespace Tavrin::Application::Kit
