/*
 * Runs the base presentation's start before linking to the UI state.
 */
#include "framework/screens/screen.h"

namespace Tavrin::Screens {

void Screen::Start() {
    Presentation::Start();
    LinkToUIState();
}

}  // namespace Tavrin::Screens
