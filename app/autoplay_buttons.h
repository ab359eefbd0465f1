#pragma once

#include <string_view>

namespace app {

// Canvas paths of the buttons the headless player taps, best first.

// The finish panels' buttons: it declines the rewarded offer.
inline constexpr std::string_view kFinishButtons[] = {
    // A skin unlock offer on the finish: taken while free, otherwise declined; a newly unlocked
    // skin's presentation is tapped away.
    "unlock.glider.screen/claim",     "unlock.jetpack.screen/claim",     "unlock.glider/foreground/free",
    "unlock.jetpack/foreground/free", "unlock.glider/foreground/cancel", "unlock.jetpack/foreground/cancel",
    "finish.succeed/buttons/collect", "finish.fail/buttons/collect",     "finish.succeed/buttons/cancel",
    "finish.fail/buttons/cancel",     "finish.succeed/buttons/chest",    "finish.fail/buttons/chest"};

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
    // The parachute offer before a level: declined (its decline comes two seconds late).
    "unlock.parachute.screen/claim",
    "unlock.parachute/foreground/cancel",
    // The upgrade cards: each free upgrade, then a paid one while the coins allow. Each tap
    // changes the card's button in place, so the table leads straight back to the race.
    "upgrades/bottom/background/boost/buttonFree",
    "upgrades/bottom/background/score/buttonFree",
    "upgrades/bottom/background/boost/buttonNormal",
    "upgrades/bottom/background/score/buttonNormal",
};

}  // namespace app
