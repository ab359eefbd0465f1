#include "game/progression/economy/startup.h"

namespace Tavrin::Application::Progression {

void RegisterEconomyStartup() {}

}  // namespace Tavrin::Application::Progression
