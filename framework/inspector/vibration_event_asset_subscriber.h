#pragma once

namespace Tavrin::Inspector {

// Subscribes every vibration event asset under "CustomSettings" once, at the end of start-up.
class VibrationEventAssetSubscriber {
  public:
    static void EnsureInitialized();
};

}  // namespace Tavrin::Inspector
