#include "framework/popups/popup.h"

namespace Tavrin::Popups {

void Popup::Start() {
    Presentation::Start();
    LinkToUIState();
}

}  // namespace Tavrin::Popups
