#pragma once

#include "engine/native/ad_overlay.h"

namespace engine::native {

// The windowed overlay of the stand-in ads: a canvas above every other one with a dark panel over
// the whole screen and on it a plain "Ad" card with a countdown in unscaled seconds (the placement
// tag is not shown). A click closes it: an
// interstitial at any time, a rewarded ad only once its time has run out, and only that counts
// as watched to the end. Needs the UI event system installed in the loop.
class UiAdOverlay : public AdOverlay {
  public:
    // Canvas sorting order of the overlay; above the game's UI.
    static constexpr int kSortingOrder = 10000;

    void Show(const AdOverlayRequest& request, std::function<void(bool watchedToEnd)> done) override;
};

}  // namespace engine::native
