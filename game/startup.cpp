#include "game/startup.h"

#include "game/events.h"

namespace Tavrin::Application {

void RegisterGameStartup() {
    Events::Register();
}

}  // namespace Tavrin::Application
