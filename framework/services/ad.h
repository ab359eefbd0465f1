#pragma once

#include <string_view>

#include "framework/core/events.h"
#include "framework/services/switch.h"

namespace Tavrin {

class Subscriptions;

// The ad switch: gates banners, interstitials, the square view and promotions, not rewarded ads.
// Default when nothing is stored: Enabled.
class Ad : public Detail::ToggleFacade<Ad, Events::AdEnabled, Events::AdDisabled> {
  public:
    static constexpr std::string_view storageKey = "states.ad";

    // Subscribes the switch to ApplicationLoaded on first use; every entry calls it.
    static void EnsureInitialized();
    // Only a different value changes anything; returns the resulting state.
    static State ChangeState(State state);
    static State ToggleState();

  private:
    static Subscriptions& Handlers();
    static void OnApplicationLoaded();
};

}  // namespace Tavrin
