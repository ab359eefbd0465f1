#include "game/ui/startup.h"

#include "game/ui/kit/registration.h"
#include "game/ui/panels/hud/registration.h"

namespace Tavrin::Application {

void RegisterUIStartup() {
    Entities::RegisterKitTypes();
    Panels::RegisterHudTypes();
}

}  // namespace Tavrin::Application
