/*
 * Reports the device's network reachability and offers a slot with the same query as its default.
 * GetReachability() asks the device directly, so handlers bound to the slot do not change its
 * answer.
 */
#include "framework/services/internet.h"

#include "framework/services/facade_state.h"

namespace Tavrin {
namespace {

// The slots with the default query appended once.
struct InternetState {
    Internet::Slots slots;
    // Kept beside the slots so a reset clears both together and the default is appended again.
    bool initialized = false;
};

InternetState& Current() {
    return Detail::FacadeState<InternetState>::Get("Tavrin.Internet");
}

}  // namespace

void Internet::EnsureInitialized() {
    InternetState& current = Current();
    if (current.initialized) return;
    current.initialized = true;
    current.slots.getType.Append([] { return engine::device::GetReachability(); });
}

Internet::Slots& Internet::slots() {
    EnsureInitialized();
    return Current().slots;
}

Internet::Reachability Internet::GetReachability() {
    EnsureInitialized();
    return engine::device::GetReachability();
}

}  // namespace Tavrin
