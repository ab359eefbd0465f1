#include "framework/inspector/audio_event_asset_subscriber.h"

#include "framework/core/reset_registry.h"
#include "framework/inspector/sound_event_asset.h"

namespace Tavrin::Inspector {

namespace {
bool subscribed = false;
}

void AudioEventAssetSubscriber::EnsureInitialized() {
    if (subscribed) return;
    subscribed = true;
    // The assets' own subscriptions are the event assets' to reset; this only starts them again.
    ResetRegistry::Register("Tavrin.Inspector.AudioEventAssetSubscriber", [] { subscribed = false; });
    EventAsset::SubscribeAll<SoundEventAsset>();
}

}  // namespace Tavrin::Inspector
