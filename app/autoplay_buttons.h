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
inline constexpr std::string_view kMenuErrandButtons[] = {
    // Keeps the table non-empty until the menu offers something to claim.
    "",
    // Missions: the rows' plain claims (the coin master's too; the glider master's claim is
    // rewarded and named apart), the close, then the way in through the holder's drawer, and its
    // fold when it was opened for nothing. The finish's missions popup is taken with these rows.
    "missions/foreground/mission0/claim/claim",
    "missions/foreground/mission1/claim/claim",
    "missions/foreground/mission2/claim/claim",
    "missions/foreground/mission3/claim/claim",
    "missions/foreground/mission4/claim/claim",
    "missions/foreground/master/claim/claim",
    "missions/foreground/close",
    "menu_buttons/holder/button/open/missions",
    "menu_buttons/holder/button/open/close",
    "menu_buttons/holder/button",
};

// What a way into an offer waits on: the errand buttons below are tapped only while one of their
// offers waits, so the player does not open a popup with nothing to take.
enum class MenuOffer { MissionClaim };
struct MenuOfferEntry {
    std::string_view path;
    MenuOffer offer;
};
inline constexpr MenuOfferEntry kMenuOfferEntries[] = {
    // Missions: the holder and its missions button lead in while a claim waits.
    {"menu_buttons/holder/button", MenuOffer::MissionClaim},
    {"menu_buttons/holder/button/open/missions", MenuOffer::MissionClaim},
};

}  // namespace app
