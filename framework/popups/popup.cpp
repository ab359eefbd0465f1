/*
 * Links a popup to its UI state at start and answers back presses through the overridable
 * OnBackPressed().
 */
#include "framework/popups/popup.h"

#include "framework/controllers/base_ui_state_machine.h"

namespace Tavrin::Popups {

namespace {

bool AnswerBack(Presentations::Presentation& popup) {
    // The cast holds because only Popup::Start() passes this function on.
    return static_cast<Popup&>(popup).OnBackPressed();
}

}  // namespace

void Popup::Start() {
    Presentation::Start();
    LinkToUIState(&AnswerBack);
}

bool Popup::OnBackPressed() {
    if (!Controllers::BaseUIStateMachine::HasInstance()) return false;
    Controllers::BaseUIStateMachine::GetInstance().CloseCurrentPopup();
    return true;
}

}  // namespace Tavrin::Popups
