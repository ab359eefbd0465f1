/*
 * Flies a coin effect from where it was placed to the currency counter and reports its arrival.
 * Creation finds the two particle systems, reads both end points and starts a timed sequence: the
 * flight, the arrival, a pause, then disposal. The finish action waits in the object until arrival
 * and is dropped if disposal comes first.
 */
#include "game/progression/economy/particles_currency.h"

#include <glm/common.hpp>

#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"
#include "engine/tween/ease.h"
#include "game/progression/economy/currency_manager.h"

namespace Tavrin::Application::Entities {

void ParticlesCurrency::OnCreate() {
    Node::OnCreate();
    // A system that is already set is kept; the child lookup only fills a null one, and may leave
    // it null.
    if (!particlesMove) particlesMove = SystemOf("move");
    if (!particlesStop) particlesStop = SystemOf("stop");
    SetScale(glm::vec3(1.f));
    if (particlesMove) particlesMove->Play(true);
    // Both ends are read once, so the object must be in place before creation, and a counter that
    // moves later is not followed.
    const glm::vec3 start = GetPosition();
    Tavrin::Entities::Node* point = Managers::CurrencyManager::currencyParticlesFinishPoint();
    // Without a counter to fly to the coins arrive where they are.
    const glm::vec3 finish = point ? point->GetPosition() : start;
    // InSine starts slowly: after 0.25 s of the 0.5 s the coins have covered about 0.29 of the
    // way.
    Sequence({Value(kFlightTime, 0.f, 1.f,
                    [this, start, finish](float t) { SetPosition(glm::mix(start, finish, t)); })
                  .SetEase(engine::tween::Ease::InSine),
              Finish([this] { OnArrived(); }), Delay(kLingerTime, [this] { Dispose(); })});
}

engine::fx::ParticleSystem* ParticlesCurrency::SystemOf(std::string_view child) const {
    engine::SceneObject* found = object().FindChild(child);
    return found ? found->GetComponent<engine::fx::ParticleSystem>() : nullptr;
}

void ParticlesCurrency::OnDispose() {
    Node::OnDispose();
    // A pooled object would otherwise keep the callback, and whatever it captured, after a flight
    // that was cut short.
    action_ = nullptr;
}

void ParticlesCurrency::OnArrived() {
    if (particlesStop) particlesStop->Play(true);
    // Cleared before the call, so an action that starts another flight cannot run twice.
    std::function<void()> action = std::move(action_);
    // Moving from a std::function leaves its content unspecified, so it is emptied explicitly.
    action_ = nullptr;
    if (action) action();
}

}  // namespace Tavrin::Application::Entities
