#pragma once

#include "app/session.h"

namespace app {

// The last phase of a run: the main loop until the options' end (the screenshot, the autoplay's
// last race, the first reset of a scripted run, the frame budget or a quit), printing one line per
// race. Returns the process exit code: failure when start-up or the autoplay did not finish.
int Play(Session& session);

}  // namespace app
