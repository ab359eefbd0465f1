#pragma once

#include <functional>
#include <string>

namespace engine::native {

enum class AdKind { Interstitial, Rewarded };

struct AdOverlayRequest {
    AdKind kind = AdKind::Interstitial;
    std::string tag;                 // placement tag, for the overlay's caption
    float seconds = 3.f;             // how long the "ad" runs, unscaled
    bool skippableBeforeEnd = true;  // interstitials may be closed at once; rewarded ones only at the end
};

// What shows the stand-in "ad": a full-screen overlay that reports once it is closed. done(true)
// when it ran to its end, done(false) when the player left it earlier. Called on the main thread.
class AdOverlay {
  public:
    virtual ~AdOverlay() = default;
    virtual void Show(const AdOverlayRequest& request, std::function<void(bool watchedToEnd)> done) = 0;
};

// The headless overlay: nothing to see, it reports "watched to the end" after its seconds on the
// main-thread queue.
class TimedAdOverlay : public AdOverlay {
  public:
    void Show(const AdOverlayRequest& request, std::function<void(bool watchedToEnd)> done) override;
};

}  // namespace engine::native
