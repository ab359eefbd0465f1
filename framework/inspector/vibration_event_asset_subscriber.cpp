#include "framework/inspector/vibration_event_asset_subscriber.h"

#include "framework/inspector/vibration_event_asset.h"

namespace Tavrin::Inspector {

void VibrationEventAssetSubscriber::EnsureInitialized() {
    static const bool initialized = [] {
        EventAsset::SubscribeAll<VibrationEventAsset>();
        return true;
    }();
    (void)initialized;
}

}  // namespace Tavrin::Inspector
