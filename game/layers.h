#pragma once

namespace Tavrin::Application {

// A racer out of the player's reach (a bot far behind) is on this layer, which meets the ground
// and nothing else: it neither touches the player and the pick-ups nor passes into solid track.
inline constexpr int kOutOfReachLayer = 13;

// Names the layers the game's objects, casts and cameras refer to by name.
void NameGameLayers();

}  // namespace Tavrin::Application
