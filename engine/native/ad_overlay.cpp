/*
 * Plays an ad as nothing but a delayed main-thread callback that always reports a full watch.
 */
#include "engine/native/ad_overlay.h"

#include "engine/native/main_thread_queue.h"

namespace engine::native {

void TimedAdOverlay::Show(const AdOverlayRequest& request, std::function<void(bool)> done) {
    MainThreadQueue::PostAfter(request.seconds, [done = std::move(done)] { done(true); });
}

}  // namespace engine::native
