/*
 * Runs the registration of progression's three parts in a fixed order: items, then economy, then
 * missions.
 */
#include "game/progression/startup.h"

#include "game/progression/economy/startup.h"
#include "game/progression/items/startup.h"
#include "game/progression/missions/startup.h"

namespace Tavrin::Application {

void RegisterProgressionStartup() {
    Progression::RegisterItemsStartup();
    Progression::RegisterEconomyStartup();
    Progression::RegisterMissionsStartup();
}

}  // namespace Tavrin::Application
