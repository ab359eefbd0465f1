#include "framework/inspector/vibration_event_asset_subscriber.h"

#include "framework/core/reset_registry.h"
#include "framework/inspector/vibration_event_asset.h"

namespace Tavrin::Inspector {

namespace {
bool subscribed = false;
}

void VibrationEventAssetSubscriber::EnsureInitialized() {
    if (subscribed) return;
    subscribed = true;
    // The assets' own subscriptions are the event assets' to reset; this only starts them again.
    ResetRegistry::Register("Tavrin.Inspector.VibrationEventAssetSubscriber", [] { subscribed = false; });
    EventAsset::SubscribeAll<VibrationEventAsset>();
}

}  // namespace Tavrin::Inspector
