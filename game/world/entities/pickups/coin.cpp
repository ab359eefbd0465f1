/*
 * Spins a coin until it is collected, then announces it, plays an effect and disposes it. The
 * magnet setting decides both whether the coin can be pulled and whether it vanishes at once or
 * rises first. The player having a vehicle lengthens and speeds up the pull.
 */
#include "game/world/entities/pickups/coin.h"

#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/entities/race_link.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world_events.h"

namespace Tavrin::Application::Entities {

namespace {
bool HasVehicle() {
    const auto player = Race::PlayerView();
    return player && player->hasVehicle;
}
}  // namespace

void StartSpin(Tavrin::Entities::Node& pickup, float degreesPerSecond) {
    pickup.SetLocalRotationY(0.f);
    // Each one-second loop adds its turn to the last: at 100 degrees per second, three loops bring
    // the pickup to 300.
    pickup.Sequence({pickup.RotateByLocal(1.f, glm::vec3(0.f, degreesPerSecond, 0.f)),
                     pickup.Loops(engine::tween::LoopType::Incremental)});
}

void Coin::OnCreate() {
    Magnetable::OnCreate();
    isCollected = false;
    StartSpin(*this, kSpinDegreesPerSecond);
}

void Coin::OnInteractionWithCharacter(Character&) {
    Collect();
}

void Coin::Collect() {
    // The coin still exists during its 0.2 second rise, so another touch then must not count it
    // twice.
    if (isCollected) return;
    WorldEvents::CoinCollected.Call(this);
    if (Particles* effect = Particles::For<ParticlesCoinPickup>(collectParticles, *this)) effect->Play(true);
    isCollected = true;
    if (Managers::SettingsManager::settings().isCoinsMagnetEnabled) {
        Dispose();
        return;
    }
    Sequence({MoveBy(kRiseTime, glm::vec3(0.f, kRise, 0.f)).SetEase(engine::tween::Ease::OutSine),
              Finish([this] { Dispose(); })});
}

float Coin::GetMagnetDistance() const {
    return HasVehicle() ? 15.f : 5.f;
}

float Coin::GetMagnetSpeed() const {
    return HasVehicle() ? 5.f : 1.f;
}

bool Coin::IsMagnetAvailable() const {
    return Managers::SettingsManager::settings().isCoinsMagnetEnabled;
}

}  // namespace Tavrin::Application::Entities
