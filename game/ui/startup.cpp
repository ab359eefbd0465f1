#include "game/ui/startup.h"

#include "game/ui/panels/hud/registration.h"

namespace Tavrin::Application {

void RegisterUIStartup() {
    Panels::RegisterHudTypes();
}

}  // namespace Tavrin::Application
