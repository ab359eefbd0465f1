#pragma once

namespace Tavrin::Application {

// Names the layers the game's objects, casts and cameras refer to by name.
void NameGameLayers();

}  // namespace Tavrin::Application
