#pragma once

namespace Tavrin::Audio {

// The audio layer's part of start-up: the node classes templates may name, and the audio manager
// in the start-up walk.
void RegisterAudioStartup();

}  // namespace Tavrin::Audio
