/*
 * Stands in for a window by replaying queued input and reading a steady clock.
 */
#include "engine/core/platform.h"

#include <chrono>

namespace engine {

double HeadlessPlatform::Seconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Pointers reach Input before keys, whatever order they were pushed in; clearing the queues
// delivers each entry once.
void HeadlessPlatform::PollEvents(std::vector<PlatformEvent>& out) {
    for (const PointerEvent& pointer : pointers_) Input::PushPointer(pointer.type, pointer.position);
    for (Key key : keys_) Input::PushKey(key);
    out.insert(out.end(), events_.begin(), events_.end());
    pointers_.clear();
    keys_.clear();
    events_.clear();
}

}  // namespace engine
