#pragma once

#include <string_view>

namespace app {

// Canvas paths of the buttons the headless player taps, best first.

// The finish panels' buttons: it declines the rewarded offer.
inline constexpr std::string_view kFinishButtons[] = {
    // The chest room over the finish: out when it offers to leave, more keys by video, else a
    // chest (one without a key only shakes). Its buttons come first: the finish's own ones wait
    // behind it.
    "chest/foreground/buttonClose", "chest/foreground/buttonMoreKeys", "chest/foreground/buttonCancel",
    "chest/foreground/chests/chest1/close/background", "chest/foreground/chests/chest2/close/background",
    "chest/foreground/chests/chest3/close/background", "chest/foreground/chests/chest4/close/background",
    "chest/foreground/chests/chest5/close/background", "chest/foreground/chests/chest6/close/background",
    "chest/foreground/chests/chest7/close/background", "chest/foreground/chests/chest8/close/background",
    "chest/foreground/chests/chest9/close/background",
    // The finish panels' own buttons.
    "finish.succeed/buttons/collect", "finish.fail/buttons/collect", "finish.succeed/buttons/cancel",
    "finish.fail/buttons/cancel", "finish.succeed/buttons/chest", "finish.fail/buttons/chest"};

// What the menu offers between races, taken before the race is started. Each popup's buttons
// lead from the menu to the claim and back out again.
inline constexpr std::string_view kMenuErrandButtons[] = {
    // Keeps the table non-empty until the menu offers something to claim.
    "",
};

}  // namespace app
