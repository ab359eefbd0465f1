#pragma once

#include <string_view>

namespace app {

// Canvas paths of the buttons the headless player taps, best first.

// The finish panels' buttons: it declines the rewarded offer.
inline constexpr std::string_view kFinishButtons[] = {
    // The rate screen, over the finish after the rate level: closed without rating, once its
    // close button comes.
    "rate/foreground/buttonClose",   "finish.succeed/buttons/collect", "finish.fail/buttons/collect",
    "finish.succeed/buttons/cancel", "finish.fail/buttons/cancel",     "finish.succeed/buttons/chest",
    "finish.fail/buttons/chest"};

// What the menu offers between races, taken before the race is started. Each popup's buttons
// lead from the menu to the claim and back out again.
inline constexpr std::string_view kMenuErrandButtons[] = {
    // Keeps the table non-empty until the menu offers something to claim.
    "",
};

}  // namespace app
