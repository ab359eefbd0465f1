#include "framework/inspector/audio_event_asset_subscriber.h"

#include "framework/core/static_manager.h"
#include "framework/inspector/sound_event_asset.h"

namespace Tavrin::Inspector {

namespace {

// The assets' own subscriptions are the event assets' to reset; this only starts them again.
struct State {};
using Manager = StaticManager<State, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.Inspector.AudioEventAssetSubscriber"};

}  // namespace

void AudioEventAssetSubscriber::EnsureInitialized() {
    Manager::Start(kManager, [](State&) { EventAsset::SubscribeAll<SoundEventAsset>(); });
}

}  // namespace Tavrin::Inspector
