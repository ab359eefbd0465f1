#pragma once

#include "engine/core/main_loop.h"

namespace app {

// Where every hook the game installs runs inside its stage. The order of the stages themselves is
// the engine's (engine/core/main_loop.h); this table only orders hooks that share a stage, so the
// order in which the app installs them does not matter.
engine::HookTable FrameHooks();

}  // namespace app
