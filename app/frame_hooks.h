#pragma once

#include "engine/core/main_loop.h"
#include "framework/core/listener_order.h"

namespace app {

// Where every hook the game installs runs inside its stage. The order of the stages themselves is
// the engine's (engine/core/main_loop.h); this table only orders hooks that share a stage, so the
// order in which the app installs them does not matter.
engine::HookTable FrameHooks();

// The order of the managers' handlers of the director's per-frame events (Update, then LateUpdate,
// both relayed from the components' stage). Handed down before any manager subscribes, so the
// first use of a manager never decides where it runs in the frame; entities' and the app's own
// handlers still run in the order they subscribe, around the managers.
Tavrin::ListenerTable FrameListeners();

}  // namespace app
