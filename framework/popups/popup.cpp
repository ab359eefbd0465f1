#include "framework/popups/popup.h"

#include "framework/controllers/base_ui_state_machine.h"

namespace Tavrin::Popups {

void Popup::Start() {
    Presentation::Start();
    LinkToUIState();
}

bool Popup::OnBackPressed() {
    if (!Controllers::BaseUIStateMachine::HasInstance()) return false;
    Controllers::BaseUIStateMachine::GetInstance().CloseCurrentPopup();
    return true;
}

}  // namespace Tavrin::Popups
