#pragma once

namespace app {

// Names the layers the game's objects, casts and cameras refer to by name.
void NameGameLayers();

}  // namespace app
