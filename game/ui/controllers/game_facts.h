#pragma once

namespace Tavrin::Application::Controllers {

// What the interface asks the game when it decides which screen, popup or button comes next. Each
// entry reads the game's managers by default; tests put in the state they want to drive.
struct GameFacts {
    // Menu entry.
    bool (*locationUnlocked)();
    bool (*locationNotificationEnabled)();
    bool (*missionsShowNeeded)();
    bool (*rewardsShowNeeded)();
    bool (*parachuteUnlockNeeded)();
    // Finish entry and the finish panels.
    bool (*levelSucceed)();
    bool (*playerOnFoot)();  // the player's racer has no vehicle (true without a player)
    bool (*anyMissionReady)();
    int (*playerPosition)();
    float (*currencyMultiplier)();
    bool (*anyUnlockAvailable)();
    bool (*chestAvailable)();
    int (*levelSucceeds)();
    float (*currencyButtonEvery)();
    void (*rewindUnlockProgress)();
    // The settings popup.
    bool (*releaseFeaturesEnabled)();
};

// The facts in use.
const GameFacts& Facts();
// The facts to change; the game's reset (ResetRegistry) puts the managers' answers back.
GameFacts& EditFacts();

}  // namespace Tavrin::Application::Controllers
