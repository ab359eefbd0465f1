#include "game/progression/items/startup.h"

namespace Tavrin::Application::Progression {

void RegisterItemsStartup() {}

}  // namespace Tavrin::Application::Progression
