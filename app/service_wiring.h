#pragma once

namespace app {

// Hands the services what only the app can see: the settings they read at the moment of use and
// the renderer's texture conversions for picture shares.
void WireServices();

}  // namespace app
