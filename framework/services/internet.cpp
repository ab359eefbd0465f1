#include "framework/services/internet.h"

namespace Tavrin {
namespace {

Internet::Slots& Storage() {
    static Internet::Slots slots;
    return slots;
}

}  // namespace

void Internet::EnsureInitialized() {
    static const bool initialized = [] {
        Storage().getType.Append([] { return engine::device::GetReachability(); });
        return true;
    }();
    (void)initialized;
}

Internet::Slots& Internet::slots() {
    EnsureInitialized();
    return Storage();
}

Internet::Reachability Internet::GetReachability() {
    EnsureInitialized();
    return engine::device::GetReachability();
}

}  // namespace Tavrin
