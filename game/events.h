#pragma once

#include "framework/core/events.h"

namespace Tavrin::Application {

namespace Entities {
class AerostatSimple;
class Barrel;
class Coin;
class Mine;
class Player;
class Rocket;
}  // namespace Entities
namespace Managers {
class BaseMission;
class BaseUpgrade;
}  // namespace Managers
namespace Items {
class SimpleItem;
}  // namespace Items

// The game's events in declaration order, one line each: X(name, argument types...).
#define TAVRIN_GAME_EVENTS(X)                                                   \
    X(AerostatBlow, ::Tavrin::Application::Entities::AerostatSimple*)           \
    X(AerostatBlowFromPlayer, ::Tavrin::Application::Entities::AerostatSimple*) \
    X(BarrelBlow, ::Tavrin::Application::Entities::Barrel*)                     \
    X(BarrelBlowFromPlayer, ::Tavrin::Application::Entities::Barrel*)           \
    X(BotDiedFromCollision)                                                     \
    X(BotDiedFromWeapon)                                                        \
    X(ButtonFailed)                                                             \
    X(ChestOpened)                                                              \
    X(ChestClicked)                                                             \
    X(BestChestOpened)                                                          \
    X(SkinFromChestUnlocked)                                                    \
    X(CoinCollected, ::Tavrin::Application::Entities::Coin*)                    \
    X(PointerDown)                                                              \
    X(PointerUp)                                                                \
    X(PointerMove)                                                              \
    X(CurrencyChanged)                                                          \
    X(CurrencyAnimationStarted)                                                 \
    X(CurrencyAnimationFinished)                                                \
    X(GameShowed)                                                               \
    X(GameHidden)                                                               \
    X(ItemClaimed)                                                              \
    X(KeyCollected)                                                             \
    X(KeysRestored)                                                             \
    X(KeysPanelStartShowing)                                                    \
    X(LocationChanged)                                                          \
    X(MineBlow, ::Tavrin::Application::Entities::Mine*)                         \
    X(MineBlowFromPlayer, ::Tavrin::Application::Entities::Mine*)               \
    X(NewSkinProgressStarted)                                                   \
    X(NewSkinProgressFinished)                                                  \
    X(NewSkinAvailable)                                                         \
    X(PlayerFlyStarted, ::Tavrin::Application::Entities::Player*)               \
    X(PlayerFlyFinished, ::Tavrin::Application::Entities::Player*)              \
    X(PlayerRunStarted, ::Tavrin::Application::Entities::Player*)               \
    X(PlayerRunFinished, ::Tavrin::Application::Entities::Player*)              \
    X(PlayerCollision, ::Tavrin::Application::Entities::Player*)                \
    X(PlayerLanded, ::Tavrin::Application::Entities::Player*)                   \
    X(PlayerCollidedWithDrum, ::Tavrin::Application::Entities::Player*)         \
    X(PlayerBoosted, ::Tavrin::Application::Entities::Player*)                  \
    X(PlayerFinished, ::Tavrin::Application::Entities::Player*)                 \
    X(PlayerBoostedOnRing)                                                      \
    X(PlayerBoostedOnGroundBoost)                                               \
    X(PlayerHitedPhysicObject)                                                  \
    X(PlayerDiedFromExplosion)                                                  \
    X(PlayerInteractedWithInteractable)                                         \
    X(PlayerMechanicTransitionStarted)                                          \
    X(PlayerJetpackStarted)                                                     \
    X(PlayerJetpackFinished)                                                    \
    X(PowerBarStartShowing)                                                     \
    X(PowerBarFinishShowing)                                                    \
    X(PowerBarSet)                                                              \
    X(RateLevelSelected, int)                                                   \
    X(CustomReset, float)                                                       \
    X(RocketLaunched, ::Tavrin::Application::Entities::Rocket*)                 \
    X(RocketExploded, ::Tavrin::Application::Entities::Rocket*)                 \
    X(SettingsChanged)                                                          \
    X(SettingsShowed)                                                           \
    X(SettingsHidden)                                                           \
    X(TimeScaleChangeReset)                                                     \
    X(TimeScaleChangeStarted, float, float)                                     \
    X(ToggleEnabled)                                                            \
    X(ToggleDisabled)                                                           \
    X(UnlockPopupStartShowing)                                                  \
    X(UnlockPopupFinishShowing)                                                 \
    X(UnlockPopupStartHiding)                                                   \
    X(UnlockPopupFinishHiding)                                                  \
    X(UnlockScreenStartShowing)                                                 \
    X(UnlockScreenFinishShowing)                                                \
    X(UnlockScreenStartHiding)                                                  \
    X(UnlockScreenFinishHiding)                                                 \
    X(VehicleBubblePicked)                                                      \
    X(WindowBroked)                                                             \
    X(RopeWindowBroked)                                                         \
    X(ActiveMissionsListReset)                                                  \
    X(ActiveMissionStateChanged, ::Tavrin::Application::Managers::BaseMission*) \
    X(UpgradeUpgraded, ::Tavrin::Application::Managers::BaseUpgrade*)           \
    X(StorePageChanged, bool)                                                   \
    X(StoreTabChanged, bool)                                                    \
    X(StoreSelectedItemClick)                                                   \
    X(StoreItemRandomStep, float)                                               \
    X(StoreDeactivatedItemClick, ::Tavrin::Application::Items::SimpleItem*)

// The game's named events on top of the framework's.
class Events : public Tavrin::Events {
  public:
#define TAVRIN_DECLARE_EVENT(eventName, ...) static Event<__VA_ARGS__> eventName;
    TAVRIN_GAME_EVENTS(TAVRIN_DECLARE_EVENT)
#undef TAVRIN_DECLARE_EVENT

    // Puts the game's events into the name map, ahead of the framework's. The app calls it once
    // at start-up, before anything looks an event up by name; calling it again changes nothing.
    static void Register();

    // CustomReset with the delay in seconds; the reset curtain answers it.
    static void RequestCustomReset(float delay = 0);
};

}  // namespace Tavrin::Application
