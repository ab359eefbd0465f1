#pragma once

#include <string_view>

namespace app {

// Canvas paths of the buttons the headless player taps, best first.

// The finish panels' buttons: it declines the rewarded offer.
inline constexpr std::string_view kFinishButtons[] = {
    "finish.succeed/buttons/collect", "finish.fail/buttons/collect",  "finish.succeed/buttons/cancel",
    "finish.fail/buttons/cancel",     "finish.succeed/buttons/chest", "finish.fail/buttons/chest"};

// What the menu offers between races, taken before the race is started. Each popup's buttons
// lead from the menu to the claim and back out again.
// The daily rewards' open button is always on the menu; the autoplay opens it only while a reward
// is due (see IsErrandOffered).
inline constexpr std::string_view kDailyRewardsOpenButton = "menu_buttons/dailyRewards/button";

inline constexpr std::string_view kMenuErrandButtons[] = {
    // Keeps the table non-empty until the menu offers something to claim.
    "",
    // The daily reward: open, claim, close.
    kDailyRewardsOpenButton,
    "daily_rewards/foreground/claim",
    "daily_rewards/foreground/close",
};

}  // namespace app
