#include "game/progression/missions/startup.h"

namespace Tavrin::Application::Progression {

void RegisterMissionsStartup() {}

}  // namespace Tavrin::Application::Progression
