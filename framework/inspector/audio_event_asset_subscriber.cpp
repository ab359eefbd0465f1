#include "framework/inspector/audio_event_asset_subscriber.h"

#include "framework/inspector/sound_event_asset.h"

namespace Tavrin::Inspector {

void AudioEventAssetSubscriber::EnsureInitialized() {
    static const bool initialized = [] {
        EventAsset::SubscribeAll<SoundEventAsset>();
        return true;
    }();
    (void)initialized;
}

}  // namespace Tavrin::Inspector
