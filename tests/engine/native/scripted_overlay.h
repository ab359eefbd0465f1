#pragma once

#include <functional>
#include <vector>

#include "engine/native/ad_overlay.h"

namespace engine::native {

// Stands in for the window's overlay: the test decides when the "ad" closes and how.
class ScriptedOverlay : public AdOverlay {
  public:
    void Show(const AdOverlayRequest& request, std::function<void(bool)> done) override {
        shown.push_back(request);
        close = std::move(done);
    }
    std::vector<AdOverlayRequest> shown;
    std::function<void(bool watchedToEnd)> close;
};

}  // namespace engine::native
