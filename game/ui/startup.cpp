/*
 * Gathers the interface's separate registration functions into one start-up call and forwards
 * start-up progress to the loading screen.
 */
#include "game/ui/startup.h"

#include "game/ui/controllers/flow_startup.h"
#include "game/ui/develop/develop_panels.h"
#include "game/ui/kit/registration.h"
#include "game/ui/panels/hud/registration.h"
#include "game/ui/panels/menu/menu_panels.h"
#include "game/ui/panels/upgrades/upgrades.h"
#include "game/ui/popups/daily/daily_rewards.h"
#include "game/ui/popups/missions/missions_elements.h"
#include "game/ui/popups/settings/registration.h"
#include "game/ui/previews/registration.h"
#include "game/ui/screens/chest/registration.h"
#include "game/ui/screens/screens.h"
#include "game/ui/store/registration.h"

namespace Tavrin::Application {

// Runs the groups one after another in the listed order; a new group of interface classes takes
// effect at start-up once its function is called from here.
void RegisterUIStartup() {
    RegisterFlowStartup();
    Entities::RegisterKitTypes();
    Panels::RegisterHudTypes();
    Entities::RegisterPreviewTypes();
    Entities::RegisterPreviewStartup();
    Entities::RegisterMenuTypes();
    Items::RegisterStoreTypes();
    Popups::RegisterDailyRewardsTypes();
    // The upgrade cards and the develop tools.
    Entities::RegisterUpgradesTypes();
    Panels::RegisterDevelopTypes();
    Entities::RegisterMissionsTypes();
    RegisterSettingsTypes();
    Entities::RegisterChestTypes();
}

// A plain pass-through, so that code reporting progress needs only this light header and not the
// screen classes.
void ReportStartupStep(float progress, std::string_view name) {
    Screens::Preloader::ReportStep(progress, name);
}

}  // namespace Tavrin::Application
