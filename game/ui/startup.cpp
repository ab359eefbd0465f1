#include "game/ui/startup.h"

#include "game/ui/kit/registration.h"

namespace Tavrin::Application {

void RegisterUIStartup() {
    Entities::RegisterKitTypes();
}

}  // namespace Tavrin::Application
