#include "game/ui/startup.h"

#include "game/ui/previews/registration.h"

namespace Tavrin::Application {

void RegisterUIStartup() {
    Entities::RegisterPreviewTypes();
}

}  // namespace Tavrin::Application
