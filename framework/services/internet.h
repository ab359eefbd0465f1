#pragma once

#include "engine/device/device.h"
#include "framework/services/slot.h"

namespace Tavrin {

// Network reachability.
class Internet {
  public:
    using Reachability = engine::device::Reachability;
    struct Slots {
        Slot<Reachability()> getType;  // default: the device's reachability; read by nothing
    };
    static void EnsureInitialized();
    static Slots& slots();

    // The device's current reachability.
    static Reachability GetReachability();
    // Anything but NotReachable.
    static bool IsReachable() { return GetReachability() != Reachability::NotReachable; }
};

}  // namespace Tavrin
