#pragma once

#include "app/options.h"

namespace app {

// Builds the engine, wires every layer's start-up tables in order, runs the load phases and the
// main loop. Returns the process exit code.
int Run(const Options& options);

}  // namespace app
