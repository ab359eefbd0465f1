#include "game/world/entities/pickups/key.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"
#include "engine/tween/ease.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/develop.h"
#include "game/events.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/entities/pickups/coin.h"
#include "game/world/entities/race_link.h"

namespace Tavrin::Application::Entities {

namespace {
bool HasVehicle() {
    const auto player = Race::PlayerView();
    return player && player->hasVehicle;
}
}  // namespace

void Key::OnCreate() {
    Magnetable::OnCreate();
    if (!IsAvailable()) {
        engine::SceneObject* parent = object().parent();
        (parent ? *parent : object()).SetActive(false);
        return;
    }
    isCollected = false;
    StartSpin(*this, Coin::kSpinDegreesPerSecond);
    // The glitter stays with the key, up to the counter.
    if (Particles* idle = Particles::For(typeid(ParticlesKeyIdle), *this)) idle->Play(kIdleParticlesLifetime);
}

void Key::OnInteractionWithCharacter(Character& character) {
    Magnetable::OnInteractionWithCharacter(character);
    // Keys are the player's: a bot passing through takes neither the player's key nor the level's.
    if (Race::AsPlayer(character)) Collect();
}

void Key::Collect() {
    if (isCollected) return;
    FlyToCounter();
    if (Particles* effect = Particles::For<ParticlesKeyPickup>(collectParticles, *this)) effect->Play(true);
    isCollected = true;
    // The level's key found and the key it adds are one write: a kill between two writes would
    // keep the key found and lose the key.
    Tavrin::Managers::StorageManager::Transaction pickup;
    Events::KeyCollected.Call();
    Race::AddKeys(1);
}

glm::vec3 Key::CounterPoint(float aspect) {
    return {2.f - 23.f * aspect, 23.f, 40.f};
}

void Key::FlyToCounter() {
    StopTweens();
    if (engine::Transform* counter = Race::KeyCounterParent()) {
        object().SetParent(&counter->object(), true);
        const glm::ivec2 screen = engine::render::RenderSystem::screenSize();
        const float aspect = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.f;
        Sequence({MoveLocal(kFlyTime, CounterPoint(aspect)).SetEase(engine::tween::Ease::InCubic)});
    }
    // In-quint, which the tween engine has no curve for: the fifth power of linear time.
    const glm::vec3 start = GetScale();
    Sequence(
        {Value(kFlyTime, 0.f, 1.f, [this, start](float t) { SetScale(start * (1.f - t * t * t * t * t)); })
             .SetEase(engine::tween::Ease::Linear),
         Finish([this] { Dispose(); })});
}

float Key::GetMagnetDistance() const {
    return HasVehicle() ? 12.f : 4.f;
}

float Key::GetMagnetSpeed() const {
    return HasVehicle() ? 4.f : 0.8f;
}

bool Key::IsAvailable() const {
    return Develop::IsEnabled() || !Race::IsCurrentLevelKeyCollected();
}

}  // namespace Tavrin::Application::Entities
