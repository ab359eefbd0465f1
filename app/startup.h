#pragma once

#include <functional>

#include "app/options.h"

namespace app {

// One run of the game, in its phases: install the engine and the frame hooks (app/install.h),
// register every layer's start-up tables in order, run the load phases up to the first scene, and
// play the main loop (app/play.h). Returns the process exit code.
int Run(const Options& options);
struct Session;
// The same run, with `installed` called once the session is built, before the start-up (tests
// drive its platform).
int Run(const Options& options, const std::function<void(Session&)>& installed);

}  // namespace app
