#include "framework/inspector/vibration_event_asset_subscriber.h"

#include "framework/core/static_manager.h"
#include "framework/inspector/vibration_event_asset.h"

namespace Tavrin::Inspector {

namespace {

// The assets' own subscriptions are the event assets' to reset; this only starts them again.
struct State {};
using Manager = StaticManager<State, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.Inspector.VibrationEventAssetSubscriber"};

}  // namespace

void VibrationEventAssetSubscriber::EnsureInitialized() {
    Manager::Start(kManager, [](State&) { EventAsset::SubscribeAll<VibrationEventAsset>(); });
}

}  // namespace Tavrin::Inspector
