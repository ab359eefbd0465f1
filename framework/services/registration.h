#pragma once

namespace Tavrin {

// Adds the service facades (the walk's first 18 classes), the present and rewards timers with
// their nested records to the start-up walk, and the hooks of the native message receiver and the
// rewards timer to the phase after the first scene. Called from the framework's registration.
void RegisterServiceStartup();

}  // namespace Tavrin
