/*
 * Holds a storage transaction open between two Input-stage hooks, whose places the frame hook
 * table sets.
 */
#include "app/action_saves.h"

#include "engine/core/main_loop.h"

namespace app {

ActionSaves::ActionSaves(engine::MainLoop& loop) {
    loop.AddHook(engine::Stage::Input, "app.actions.begin", [this] { open_.emplace(); });
    loop.AddHook(engine::Stage::Input, "app.actions.end", [this] { open_.reset(); });
}

}  // namespace app
