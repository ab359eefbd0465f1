#pragma once

// Sound on OpenAL Soft: clips, sources, a listener and mixers with exposed parameters. Without a
// sound device everything runs silently with the same timing.

#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"

namespace engine {
class MainLoop;
namespace assets {
class AssetStore;
}
}  // namespace engine

namespace engine::audio {

// ---- Device ------------------------------------------------------------------------------------

enum class DeviceMode {
    Auto,    // the default device, or silence when it cannot be opened
    Silent,  // never touch a device
};

// Opens the device (closing any open one); the first audio call does Open(Auto) by itself.
// Playing sources carry on from their playheads.
void Open(DeviceMode mode = DeviceMode::Auto);
// Releases the device; sources keep their timing silently.
void Close();
// True while sound actually reaches a device.
bool hasDevice();

// ---- Assets ------------------------------------------------------------------------------------

// Lets `store` load AudioClip from .wav and .ogg files; a clip is named after its file.
void RegisterAssetLoaders(assets::AssetStore& store);

// ---- Frame -------------------------------------------------------------------------------------

// Registers the per-frame update as hook "audio" at Stage::Effects, which runs after the tweens, so
// pitch and volume tweened this frame are heard this frame.
void Install(MainLoop& loop);
// Advances every playing source by `unscaledSeconds` and pushes volumes, pitches, positions and
// mixer settings to the device.
void Update(float unscaledSeconds);
// Sources playing or waiting for their delay.
int playingCount();

// ---- Observing ---------------------------------------------------------------------------------

enum class PlaybackChange {
    Started,  // Play or PlayDelayed (the delay, if any, is still to run)
    Stopped,  // stopped, ended, or its clip changed
};
struct PlaybackEvent {
    PlaybackChange change;
    const AudioSource& source;
    const AudioClip& clip;
};
// One observer of every start and stop, with or without a device (a log of what the game plays,
// for tests and diagnostics); an empty one removes it.
void SetPlaybackObserver(std::function<void(const PlaybackEvent&)> observer);

}  // namespace engine::audio
