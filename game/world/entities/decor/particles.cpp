#include "game/world/entities/decor/particles.h"

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"
#include "framework/managers/pools_manager.h"

namespace Tavrin::Application::Entities {

void Particles::OnCreate() {
    Element::OnCreate();
    if (!particleSystem_) particleSystem_ = GetComponent<engine::fx::ParticleSystem>();
}

void Particles::Play(float lifetime) {
    lifetime_ = lifetime;
    // Played again, the effect lives `lifetime` from now.
    StopTweens();
    if (!particleSystem_) particleSystem_ = GetComponent<engine::fx::ParticleSystem>();
    if (particleSystem_) particleSystem_->Play(true);
    Sequence({Delay(lifetime, [this] { Dispose(); })});
}

void Particles::Play(bool detach) {
    Play(kDetachedLifetime);
    if (detach) object().SetParent(nullptr, true);
}

Particles* Particles::For(std::type_index kind, Tavrin::Entities::Node& owner) {
    // Kept between calls: a pick-up in the race allocates nothing once warm.
    static std::vector<Particles*> below;
    below.clear();
    owner.object().GetComponentsInChildren(below);
    for (Particles* effect : below)
        if (effect->isCreated() && std::type_index(typeid(*effect)) == kind) return effect;
    return Take(kind, &owner);
}

Particles* Particles::Take(std::type_index kind, Tavrin::Entities::Node* owner) {
    Tavrin::Pool* pool = Tavrin::Managers::PoolsManager::Find(kind);
    if (!pool) return nullptr;
    // Placed before it is created, so it wakes where it plays.
    auto place = [owner](Tavrin::Entities::Node& element) {
        element.SetParent(owner, false);
        element.SetLocalPosition(glm::vec3(0.f));
    };
    return dynamic_cast<Particles*>(&pool->Create(place));
}

}  // namespace Tavrin::Application::Entities
