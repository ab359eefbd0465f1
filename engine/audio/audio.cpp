/*
 * Passes the public audio calls on to the one AudioSystem, which holds the device, the playing
 * sources and the observer. Install ties Update to the frame loop, and RegisterAssetLoaders
 * teaches an asset store to make clips.
 */
#include "engine/audio/audio.h"

#include "engine/assets/asset_store.h"
#include "engine/audio/detail/audio_system.h"
#include "engine/core/main_loop.h"
#include "engine/core/time.h"

namespace engine::audio {

using detail::AudioSystem;

void Open(DeviceMode mode) {
    AudioSystem::Get().Open(mode);
}

void Close() {
    AudioSystem::Get().Close();
}

// EnsureOpen runs first, so merely asking may open the default device.
bool hasDevice() {
    AudioSystem::Get().EnsureOpen();
    return AudioSystem::Get().hasDevice();
}

// Unscaled time keeps sound running at real speed whatever the game's time scale is.
void Install(MainLoop& loop) {
    loop.AddHook(Stage::Effects, "audio", [] { Update(Time::unscaledDeltaTime()); });
}

void Update(float unscaledSeconds) {
    AudioSystem::Get().Update(unscaledSeconds);
}

void RegisterAssetLoaders(assets::AssetStore& store) {
    store.RegisterLoader<AudioClip>("AudioClip", {"wav", "ogg"}, [](const assets::AssetSource& src) {
        // Nobody hears a silent game: its clips need their lengths, their samples only if a device
        // opens later.
        if (AudioSystem::Get().silent())
            return AudioClip::OpenFile(src.file().stem().string(), src.file(), src.path().container);
        return AudioClip::Decode(src.file().stem().string(), src.ReadBytes(), src.path().container);
    });
}

void SetPlaybackObserver(std::function<void(const PlaybackEvent&)> observer) {
    AudioSystem::Get().observer = std::move(observer);
}

int playingCount() {
    return AudioSystem::Get().playingCount();
}

}  // namespace engine::audio
