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
    // The rate screen, over the finish after the rate level: closed without rating, once its
    // close button comes.
    "rate/foreground/buttonClose",
    // A skin unlock offer on the finish: taken while free, otherwise declined; a newly unlocked
    // skin's presentation is tapped away.
    "unlock.glider.screen/claim", "unlock.jetpack.screen/claim", "unlock.glider/foreground/free",
    "unlock.jetpack/foreground/free", "unlock.glider/foreground/cancel", "unlock.jetpack/foreground/cancel",
    // The finish panels' own buttons.
    "finish.succeed/buttons/collect", "finish.fail/buttons/collect", "finish.succeed/buttons/cancel",
    "finish.fail/buttons/cancel", "finish.succeed/buttons/chest", "finish.fail/buttons/chest"};

// What the menu offers between races, taken before the race is started, best first: each popup's
// claims and close, then the ways in, which kMenuOfferEntries gates.
inline constexpr std::string_view kMenuErrandButtons[] = {
    // The daily reward: the claim and the close.
    "daily_rewards/foreground/claim",
    "daily_rewards/foreground/close",
    // The parachute offer before a level: declined (its decline comes two seconds late).
    "unlock.parachute.screen/claim",
    "unlock.parachute/foreground/cancel",
    // Missions: the rows' plain claims (the coin master's too; the glider master's claim is
    // rewarded and named apart) and the close. The finish's missions popup is taken with these rows.
    "missions/foreground/mission0/claim/claim",
    "missions/foreground/mission1/claim/claim",
    "missions/foreground/mission2/claim/claim",
    "missions/foreground/mission3/claim/claim",
    "missions/foreground/mission4/claim/claim",
    "missions/foreground/master/claim/claim",
    "missions/foreground/close",
    // The upgrade cards: each free upgrade, then a paid one while the coins allow, up to
    // kUpgradesPerMenu taps a menu. Each tap changes the card's button in place, so the table
    // leads straight back to the race.
    "upgrades/bottom/background/boost/buttonFree",
    "upgrades/bottom/background/score/buttonFree",
    "upgrades/bottom/background/boost/buttonNormal",
    "upgrades/bottom/background/score/buttonNormal",
    // The ways in through the holder's drawer, its fold when it was opened for nothing, and the
    // holder itself.
    "menu_buttons/holder/button/open/dailyRewards",
    "menu_buttons/holder/button/open/missions",
    "menu_buttons/holder/button/open/close",
    "menu_buttons/holder/button",
};

// The upgrade cards' buttons above all begin so.
inline constexpr std::string_view kUpgradeButtonsPrefix = "upgrades/";
// Upgrade taps a menu allows before the race: a rich player still gets to race.
inline constexpr int kUpgradesPerMenu = 3;

// What a way into an offer waits on: these errand buttons are always on the menu, and are tapped
// only while one of their offers waits, so the player does not open a popup with nothing to take.
enum class MenuOffer { MissionClaim, DailyReward };
struct MenuOfferEntry {
    std::string_view path;
    MenuOffer offer;
};
inline constexpr MenuOfferEntry kMenuOfferEntries[] = {
    {"menu_buttons/holder/button", MenuOffer::MissionClaim},
    {"menu_buttons/holder/button", MenuOffer::DailyReward},
    {"menu_buttons/holder/button/open/missions", MenuOffer::MissionClaim},
    {"menu_buttons/holder/button/open/dailyRewards", MenuOffer::DailyReward},
};

}  // namespace app
