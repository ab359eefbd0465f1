#include "game/ui/startup.h"

#include "game/ui/controllers/flow_startup.h"
#include "game/ui/kit/registration.h"
#include "game/ui/panels/hud/registration.h"
#include "game/ui/panels/menu/menu_panels.h"
#include "game/ui/previews/registration.h"
#include "game/ui/screens/chest/registration.h"
#include "game/ui/screens/screens.h"

namespace Tavrin::Application {

void RegisterUIStartup() {
    RegisterFlowStartup();
    Entities::RegisterKitTypes();
    Panels::RegisterHudTypes();
    Entities::RegisterPreviewTypes();
    Entities::RegisterMenuTypes();
    Entities::RegisterChestTypes();
}

void ReportStartupStep(float progress, std::string_view name) {
    Screens::Preloader::ReportStep(progress, name);
}

}  // namespace Tavrin::Application
