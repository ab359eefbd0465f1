/*
 * Fills the registration tables by calling one register function per area: events come first, then
 * world, progression, racers, UI and phases.
 */
#include "game/startup.h"

#include "game/events.h"
#include "game/phases/startup.h"
#include "game/progression/startup.h"
#include "game/racers/startup.h"
#include "game/ui/startup.h"
#include "game/world/startup.h"

namespace Tavrin::Application {

void RegisterGameStartup() {
    Events::Register();
    RegisterWorldStartup();
    RegisterProgressionStartup();
    RegisterRacersStartup();
    RegisterUIStartup();
    RegisterPhasesStartup();
}

}  // namespace Tavrin::Application
