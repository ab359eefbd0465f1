/*
 * Keeps a racer's rocket reload as a clock that counts up from 0 at a shot to rocketCooldown, and
 * launches pooled rockets.
 */
#include <algorithm>

#include "engine/core/time.h"
#include "framework/managers/pools_manager.h"
#include "game/phases/states_manager.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/character.h"
#include "game/racers/managers/characters_manager.h"
#include "game/racers/weapon/rocket.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Entities {

float Character::rocketCooldown() const {
    return Managers::SettingsManager::settings().rocketCooldown;
}

float Character::TimeToWeaponReload() const {
    return std::max(0.f, rocketCooldown() - currentCooldown);
}

void Character::ResetWeapons() {
    // A full clock means loaded, so a race starts with the rocket ready.
    currentCooldown = rocketCooldown();
}

void Character::UpdateWeapons() {
    if (currentCooldown >= rocketCooldown() || !Managers::StatesManager::IsGlobalStateGame()) return;
    // Real time, so slow motion does not stretch the reload. The last step may overshoot, which
    // TimeToWeaponReload clamps to 0.
    currentCooldown += engine::Time::unscaledDeltaTime();
}

Rocket* Character::FireRocket(Character* aim) {
    // A null aim is allowed, as when no nearest bot is found. A refused shot leaves the reload
    // clock untouched.
    if (aim == nullptr || !aim->isCreated() || !aim->isAlive) return nullptr;
    auto& rocket = Tavrin::Managers::PoolsManager::CreateElement<Rocket>();
    rocket.Launch(*aim, *this);
    currentCooldown = 0.f;
    return &rocket;
}

Rocket* Character::FireRocketIntoNearestBot() {
    return FireRocket(Managers::CharactersManager::GetNearestBot());
}

}  // namespace Tavrin::Application::Entities
