/*
 * Turns game events into sounds: a subscription table ties each event to a handler, which takes
 * its reference from the sound settings. World objects sound at their own position, rockets at one
 * supplied by a callback, and level and interface sounds are played without one. The wind is the
 * only loop, so its handle is kept in the state from the player's finish until a landing or a
 * reset stops it.
 */
#include "game/world/audio/sound_manager.h"

#include <vector>

#include "engine/core/random.h"
#include "framework/core/collections.h"
#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/services/audio/entities/node.h"
#include "framework/services/audio/reference.h"
#include "framework/services/sound.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/world/entities/breakables/aerostat_simple.h"
#include "game/world/entities/breakables/barrel.h"
#include "game/world/entities/breakables/mine.h"
#include "game/world/entities/pickups/coin.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/sound.h"
#include "game/world_events.h"

namespace Tavrin::Application::Managers {

namespace {

using Reference = Tavrin::Audio::Reference;

struct State {
    Audio::NodeHandle windTexture;
    // While this is null, rocket sounds are played without a position.
    SoundManager::RocketPosition rocketPosition = nullptr;
};
using Manager = StaticManager<State>;

const Settings::Sound& Sounds() {
    return SettingsManager::sound();
}

void Play(const Reference& reference) {
    Tavrin::Sound::Play(reference, false);
}

// The node exists only once the sound has been played, so the position is set afterwards; an empty
// handle means there is nothing to move.
void PlayAt(const Reference& reference, const glm::vec3& position) {
    if (Audio::NodeHandle node = Tavrin::Sound::Play(reference, false)) node.get()->SetPosition(position);
}

// Picks an entry at random, so mines that blow one after another can sound different; a list with
// a single entry gives that one each time.
const Reference& Variant(const std::vector<Reference>& variants) {
    return RandomElement(variants, Audio::SoundRandom());
}

void OnLevelStarted(int) {
    Play(Sounds().levelStarted);
}
void OnLevelSucceed(int, int) {
    Play(Sounds().levelSucceed);
}
void OnLevelFailed(int, int) {
    Play(Sounds().levelFailed);
}

void OnPlayerFinished(Entities::Player*) {
    // A second finish without a landing must not leave the first loop running unheld.
    SoundManager::StopWind();
    // A loop does not end by itself, and StopWind can reach it only through this handle.
    Manager::state().windTexture = Tavrin::Sound::Play(Sounds().windTexture, true);
}

void OnPlayerLanded(Entities::Player*) {
    SoundManager::StopWind();
}

// A reset can come while the player is still in flight, with no landing to end the loop.
void OnPreReset() {
    SoundManager::StopWind();
}

// A null coin gives no sound at all, and the three blow handlers below follow the same rule; a
// null rocket, in contrast, is still heard.
void OnCoinCollected(Entities::Coin* coin) {
    if (coin) PlayAt(Sounds().coinCollected, coin->GetPosition());
}
void OnMineBlow(Entities::Mine* mine) {
    if (mine) PlayAt(Variant(Sounds().mineBlow), mine->GetPosition());
}
void OnBarrelBlow(Entities::Barrel* barrel) {
    if (barrel) PlayAt(Variant(Sounds().barrelBlow), barrel->GetPosition());
}
void OnAerostatBlow(Entities::AerostatSimple* aerostat) {
    if (aerostat) PlayAt(Variant(Sounds().aerostatBlow), aerostat->GetPosition());
}

// Needs both a rocket and the position callback to place the sound. If either is missing, the
// sound is still played, just not placed.
void PlayAtRocket(const Reference& reference, const Entities::Rocket* rocket) {
    const SoundManager::RocketPosition position = Manager::state().rocketPosition;
    if (rocket && position) {
        PlayAt(reference, position(*rocket));
    } else {
        Play(reference);
    }
}
void OnRocketLaunched(Entities::Rocket* rocket) {
    PlayAtRocket(Sounds().rocketLaunched, rocket);
}
void OnRocketExploded(Entities::Rocket* rocket) {
    PlayAtRocket(Sounds().rocketExploded, rocket);
}

void OnButtonClicked() {
    Play(Sounds().buttonClicked);
}
void OnButtonFailed() {
    Play(Sounds().buttonFailed);
}
void OnSettingsShowed() {
    Play(Sounds().settingsShowed);
}
void OnSettingsHidden() {
    Play(Sounds().settingsHidden);
}
void OnToggleEnabled() {
    Play(Sounds().toggleEnabled);
}
void OnToggleDisabled() {
    Play(Sounds().toggleDisabled);
}
void OnPlayerCollision(Entities::Player*) {}

// The table is built on the first call and the same object is returned afterwards, so the manager
// definition and later callers share one set of subscriptions.
Subscriptions& Handlers() {
    using Events = Application::Events;
    static Subscriptions handlers("Tavrin.Application.Managers.SoundManager",
                                  {Subscriptions::On(Events::LevelStarted, &OnLevelStarted),
                                   Subscriptions::On(Events::LevelSucceed, &OnLevelSucceed),
                                   Subscriptions::On(Events::LevelFailed, &OnLevelFailed),
                                   Subscriptions::On(RacerEvents::PlayerFinished, &OnPlayerFinished),
                                   Subscriptions::On(RacerEvents::PlayerLanded, &OnPlayerLanded),
                                   Subscriptions::On(Events::PreReset, &OnPreReset),
                                   Subscriptions::On(WorldEvents::CoinCollected, &OnCoinCollected),
                                   Subscriptions::On(WorldEvents::MineBlow, &OnMineBlow),
                                   Subscriptions::On(WorldEvents::BarrelBlow, &OnBarrelBlow),
                                   Subscriptions::On(WorldEvents::AerostatBlow, &OnAerostatBlow),
                                   Subscriptions::On(RacerEvents::RocketLaunched, &OnRocketLaunched),
                                   Subscriptions::On(RacerEvents::RocketExploded, &OnRocketExploded),
                                   Subscriptions::On(Events::ButtonClicked, &OnButtonClicked),
                                   Subscriptions::On(Events::ButtonFailed, &OnButtonFailed),
                                   Subscriptions::On(Events::SettingsShowed, &OnSettingsShowed),
                                   Subscriptions::On(Events::SettingsHidden, &OnSettingsHidden),
                                   Subscriptions::On(Events::ToggleEnabled, &OnToggleEnabled),
                                   Subscriptions::On(Events::ToggleDisabled, &OnToggleDisabled),
                                   Subscriptions::On(RacerEvents::PlayerCollision, &OnPlayerCollision)});
    return handlers;
}

// No reset function is given here; the PreReset handler in the table is what ends the wind.
constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void SoundManager::EnsureInitialized() {
    Manager::Start(kManager);
}

// The callback is a plain function pointer and carries no state of its own. Passing null brings
// back the unplaced rocket sounds.
void SoundManager::SetRocketPosition(RocketPosition position) {
    Manager::RegisterReset(kManager);
    Manager::state().rocketPosition = position;
}

Audio::NodeHandle SoundManager::windTexture() {
    return Manager::state().windTexture;
}

// Also called when no wind is on, for instance by the first finish. Clearing the handle makes
// windTexture() return null until the next finish.
void SoundManager::StopWind() {
    State& s = Manager::state();
    s.windTexture.Stop();
    s.windTexture = {};
}

}  // namespace Tavrin::Application::Managers
