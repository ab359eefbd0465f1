#include "game/ui/startup.h"

namespace Tavrin::Application {

void RegisterUIStartup() {}

}  // namespace Tavrin::Application
