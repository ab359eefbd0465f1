/*
 * Steps the state's machine back one state; without a machine nothing happens.
 */
#include "framework/core/ui_state.h"

namespace Tavrin {

void UIState::CloseState() {
    if (GetStateMachine() != nullptr) GetStateMachine()->BackToPreviousState();
}

}  // namespace Tavrin
