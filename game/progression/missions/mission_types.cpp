/*
 * Connects the concrete missions to the game events they count. Subscribe and Unsubscribe call
 * LinkEvents with on or off, and the same handler is named for both, so what was added can be
 * removed. Many missions add 1 per event through CountOneOn; the rest use a handler of their own
 * that filters the event or works out an amount. The amounts end in UpdateValue, which ignores
 * them unless the mission is InProgress.
 */
#include "game/progression/missions/mission_types.h"

#include "framework/core/events.h"
#include "game/events.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/items/skins.h"
#include "game/progression/race_facts.h"
#include "game/progression_events.h"
#include "game/racer_events.h"
#include "game/world/managers/levels_manager.h"
#include "game/world_events.h"

namespace Tavrin::Application::Managers {

namespace {
using Progression::PlayerRacePosition;
using Progression::PlayerTrackPosition;
using Tavrin::Application::Events;
using Tavrin::Application::ProgressionEvents;
using Tavrin::Application::RacerEvents;
using Tavrin::Application::WorldEvents;

// Whatever group the item came from: progress, daily and mission gliders all count.
template <class Skin>
bool IsUnlockOf(const ItemData& data) {
    // The pointer form of dynamic_cast gives null for another item type instead of throwing, so
    // the item's class alone decides.
    return dynamic_cast<const Skin*>(&ItemsManager::GetItem(data)) != nullptr;
}
}  // namespace

void CollectCoins::LinkEvents(bool on) {
    CountOneOn(WorldEvents::CoinCollected, on);
}

void CompleteLocation::LinkEvents(bool on) {
    CountOneOn(Events::LocationChanged, on);
}

void CompleteRaces::LinkEvents(bool on) {
    Link(Events::LevelSucceed, Bind<&CompleteRaces::OnLevelSucceed>(this), on);
}
void CompleteRaces::OnLevelSucceed(int, int) {
    // The event's two arguments are not used; the place comes from PlayerRacePosition, and a
    // second place adds nothing.
    if (PlayerRacePosition() == 1) UpdateValue(1);
}

void FinishRaces::LinkEvents(bool on) {
    // No check of the place here, unlike CompleteRaces.
    CountOneOn(Events::LevelSucceed, on);
}

void FlyDistance::LinkEvents(bool on) {
    Link(Events::LevelSucceed, Bind<&FlyDistance::OnLevelSucceed>(this), on);
    Link(Events::LevelFailed, Bind<&FlyDistance::OnLevelFailed>(this), on);
}
void FlyDistance::OnLevelSucceed(int, int) {
    // A won race adds the level's distance, not the player's position, so the stretch past the
    // finish is left to FlyDistanceOnJetpack.
    UpdateValue(LevelsManager::GetCurrentLevelDistance());
}
// Not floored: a race lost before the track's zero point takes distance off.
void FlyDistance::OnLevelFailed(int, int) {
    UpdateValue(PlayerTrackPosition());
}

void FlyDistanceOnJetpack::LinkEvents(bool on) {
    Link(Events::LevelSucceed, Bind<&FlyDistanceOnJetpack::OnLevelSucceed>(this), on);
}
void FlyDistanceOnJetpack::OnLevelSucceed(int, int) {
    // On a level of 500, a player who comes to position 620 adds 120.
    UpdateValue(PlayerTrackPosition() - LevelsManager::GetCurrentLevelDistance());
}

void ExplodeBalloons::LinkEvents(bool on) {
    CountOneOn(WorldEvents::AerostatBlowFromPlayer, on);
}

void ExplodeBarrels::LinkEvents(bool on) {
    CountOneOn(WorldEvents::BarrelBlowFromPlayer, on);
}

void ExplodeMines::LinkEvents(bool on) {
    CountOneOn(WorldEvents::MineBlowFromPlayer, on);
}

void HitDrums::LinkEvents(bool on) {
    CountOneOn(RacerEvents::PlayerCollidedWithDrum, on);
}

void HitObjects::LinkEvents(bool on) {
    CountOneOn(Events::PlayerHitedPhysicObject, on);
}

void OpenWings::LinkEvents(bool on) {
    CountOneOn(RacerEvents::PlayerFlyStarted, on);
}

void UseAirBoost::LinkEvents(bool on) {
    CountOneOn(Events::PlayerBoostedOnRing, on);
}

void UseGroundBoost::LinkEvents(bool on) {
    CountOneOn(Events::PlayerBoostedOnGroundBoost, on);
}

void UseUpgrades::LinkEvents(bool on) {
    CountOneOn(ProgressionEvents::UpgradeUpgraded, on);
}

void UnlockGlider::LinkEvents(bool on) {
    Link(Events::ItemUnlocked, Bind<&UnlockGlider::OnItemUnlocked>(this), on);
}
void UnlockGlider::OnItemUnlocked(const ItemData& data) {
    // Other items arrive through the same event and are left out.
    if (IsUnlockOf<Items::GliderSkin>(data)) UpdateValue(1);
}

void UnlockJetpack::LinkEvents(bool on) {
    Link(Events::ItemUnlocked, Bind<&UnlockJetpack::OnItemUnlocked>(this), on);
}
void UnlockJetpack::OnItemUnlocked(const ItemData& data) {
    if (IsUnlockOf<Items::JetPackSkin>(data)) UpdateValue(1);
}

}  // namespace Tavrin::Application::Managers
