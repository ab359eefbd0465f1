#pragma once

#include "framework/core/events.h"

namespace Tavrin::Application {

// The game's events that carry no object of a game folder, in declaration order: X(name, argument
// types...). Those that do are declared beside their kind: world_events.h, racer_events.h,
// progression_events.h.
#define TAVRIN_GAME_EVENTS(X)               \
    X(BotDiedFromCollision)                 \
    X(BotDiedFromWeapon)                    \
    X(ButtonFailed)                         \
    X(ChestOpened)                          \
    X(ChestClicked)                         \
    X(BestChestOpened)                      \
    X(SkinFromChestUnlocked)                \
    X(PointerDown)                          \
    X(PointerUp)                            \
    X(PointerMove)                          \
    X(CurrencyChanged)                      \
    X(CurrencyAnimationStarted)             \
    X(CurrencyAnimationFinished)            \
    X(GameShowed)                           \
    X(GameHidden)                           \
    X(ItemClaimed)                          \
    X(KeyCollected)                         \
    X(KeysRestored)                         \
    X(KeysPanelStartShowing)                \
    X(LocationChanged)                      \
    X(NewSkinProgressStarted)               \
    X(NewSkinProgressFinished)              \
    X(NewSkinAvailable)                     \
    X(PlayerBoostedOnRing)                  \
    X(PlayerBoostedOnGroundBoost)           \
    X(PlayerHitedPhysicObject)              \
    X(PlayerDiedFromExplosion)              \
    X(PlayerInteractedWithInteractable)     \
    X(PlayerMechanicTransitionStarted)      \
    X(PlayerJetpackStarted)                 \
    X(PlayerJetpackFinished)                \
    X(PowerBarStartShowing)                 \
    X(PowerBarFinishShowing)                \
    X(PowerBarSet)                          \
    X(RateLevelSelected, int)               \
    X(CustomReset, float)                   \
    X(SettingsChanged)                      \
    X(SettingsShowed)                       \
    X(SettingsHidden)                       \
    X(TimeScaleChangeReset)                 \
    X(TimeScaleChangeStarted, float, float) \
    X(ToggleEnabled)                        \
    X(ToggleDisabled)                       \
    X(UnlockPopupStartShowing)              \
    X(UnlockPopupFinishShowing)             \
    X(UnlockPopupStartHiding)               \
    X(UnlockPopupFinishHiding)              \
    X(UnlockScreenStartShowing)             \
    X(UnlockScreenFinishShowing)            \
    X(UnlockScreenStartHiding)              \
    X(UnlockScreenFinishHiding)             \
    X(VehicleBubblePicked)                  \
    X(WindowBroked)                         \
    X(RopeWindowBroked)                     \
    X(ActiveMissionsListReset)              \
    X(StorePageChanged, bool)               \
    X(StoreTabChanged, bool)                \
    X(StoreSelectedItemClick)               \
    X(StoreItemRandomStep, float)

// The game's named events on top of the framework's.
class Events : public Tavrin::Events {
  public:
#define TAVRIN_DECLARE_EVENT(eventName, ...) static Event<__VA_ARGS__> eventName;
    TAVRIN_GAME_EVENTS(TAVRIN_DECLARE_EVENT)
#undef TAVRIN_DECLARE_EVENT

    // Puts the game's events (these and the folders' ones) into the name map, ahead of the framework's. The
    // app calls it once at start-up, before anything looks an event up by name; calling it again changes
    // nothing.
    static void Register();

    // CustomReset with the delay in seconds; the reset curtain answers it.
    static void RequestCustomReset(float delay = 0);
};

}  // namespace Tavrin::Application
