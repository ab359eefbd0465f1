#pragma once

namespace Tavrin::Inspector {

// Subscribes every sound event asset under "CustomSettings" once, at the end of start-up.
class AudioEventAssetSubscriber {
  public:
    static void EnsureInitialized();
};

}  // namespace Tavrin::Inspector
