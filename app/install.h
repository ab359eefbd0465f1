#pragma once

#include "app/session.h"

namespace app {

// The first phase of a run: seed, save folders and assets, the world, the platform and the main
// loop, the engine modules and every frame hook the options ask for. Nothing runs a frame yet.
void Install(Session& session);

}  // namespace app
