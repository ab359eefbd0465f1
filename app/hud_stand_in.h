#pragma once

namespace app {

// Until the interface's own machine exists: a UI machine whose screens follow the game phases
// (Menu, Game, Jetpack, Finish), so the race HUD and the power bar show in the window and under the
// autoplay. Steps aside when a UI machine exists already.
void RegisterHudStandIn();

}  // namespace app
