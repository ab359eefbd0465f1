#pragma once

namespace Tavrin::Audio {

// The audio layer's part of start-up: the node classes templates may name, the event-asset
// classes, and the audio manager and the two event-asset subscribers in the start-up walk.
void RegisterAudioStartup();

}  // namespace Tavrin::Audio
