/*
 * Flies a pooled rocket from its sender to a moving target and delivers the hit. Control passes
 * along a chain of tween sequences: Launch places it and calls Detach, whose finish starts
 * FlyToTarget, whose finish calls Explode, which disposes of the rocket after a delay. The tween
 * moves the rocket while Update only turns it. Both take their aim from TargetPosition, which
 * remembers the last place seen, so a flight whose target has gone still ends somewhere sensible.
 */
#include "game/racers/weapon/rocket.h"

#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"
#include "framework/core/exception.h"
#include "framework/templates/children.h"
#include "game/racer_events.h"
#include "game/racers/character/character.h"

namespace Tavrin::Application::Entities {

namespace {

// Collects by prefix at any depth, since a template may hold several ignition effects. The search
// also goes on below a child that matched.
void FindIgnitions(engine::SceneObject& root, std::vector<engine::fx::ParticleSystem*>& out) {
    for (engine::SceneObject* child : root.children()) {
        if (child->name().starts_with(Rocket::kIgnitionChildPrefix))
            if (auto* system = child->GetComponent<engine::fx::ParticleSystem>()) out.push_back(system);
        FindIgnitions(*child, out);
    }
}

}  // namespace

Rocket::Rocket() {
    Wants(engine::kUpdate);
}

const Templates::Children<Rocket>& Rocket::ChildTable() {
    using C = Templates::Children<Rocket>;
    // The effects are the template's to give: a rocket without one flies and hits all the same.
    static const C table{C::RequiredBelow(std::string(kMeshChild), &Rocket::meshObject_),
                         C::OptionalBelow(std::string(kEngineChild), &Rocket::engineParticle),
                         C::OptionalBelow(std::string(kExplosionChild), &Rocket::explosionParticle)};
    return table;
}

void Rocket::FindTemplateReferences() {
    if (const Templates::ChildSlot* missing = ChildTable().Bind(*this))
        throw Exception("rocket template \"" + object().name() + "\" has no child object \"" + missing->path +
                        "\"");
    rocketMesh = meshObject_->GetComponent<Tavrin::Entities::Node>();
    // The mesh is shown and hidden through its node's scale, so one is added when the template's
    // mesh has none.
    if (rocketMesh == nullptr) rocketMesh = &meshObject_->AddComponent<Tavrin::Entities::Node>();
    // Cleared first so that a repeated search does not list an effect twice.
    ignitionParticles.clear();
    FindIgnitions(object(), ignitionParticles);
    // Set last: if the search throws, the next creation tries again.
    referencesFound_ = true;
}

void Rocket::FindTemplateReferencesOnce() {
    if (!referencesFound_) FindTemplateReferences();
}

void Rocket::OnCreate() {
    Element::OnCreate();
    FindTemplateReferencesOnce();
    // Particle systems wake playing: a rocket in its pool shows nothing.
    for (engine::fx::ParticleSystem* ignition : ignitionParticles)
        ignition->Stop(true, engine::fx::StopBehavior::StopEmittingAndClear);
    for (engine::fx::ParticleSystem* system : {engineParticle, explosionParticle})
        if (system != nullptr) system->Stop(true, engine::fx::StopBehavior::StopEmittingAndClear);
    isFlying = false;
}

void Rocket::OnDispose() {
    isFlying = false;
    target = nullptr;
    sender = nullptr;
    Element::OnDispose();
}

Character* Rocket::LiveTarget() const {
    // Back in its pool, a racer still answers its id until it is handed out again.
    Character* racer = target.Get();
    return racer != nullptr && racer->isCreated() ? racer : nullptr;
}

glm::vec3 Rocket::TargetPosition() {
    if (const Character* racer = LiveTarget()) lastTargetPosition_ = racer->GetPosition();
    return lastTargetPosition_;
}

void Rocket::Launch(Character& aim, Character& from) {
    const glm::vec3 at = from.GetPosition() - glm::vec3(0.f, kLaunchDrop, 0.f);
    SetPosition(at);
    startPosition = at;
    target = Tavrin::Entities::Ref<Character>(aim);
    sender = Tavrin::Entities::Ref<Character>(from);
    // Seeded now because the target may vanish before the first update; a reused rocket would
    // otherwise head for the place its previous flight ended.
    lastTargetPosition_ = aim.GetPosition();
    isFlying = false;
    if (rocketMesh != nullptr) rocketMesh->SetScale(0.f);
    Detach();
    RacerEvents::RocketLaunched.Call(this);
}

void Rocket::Detach() {
    SetRotationX(kFlightPitch);
    // The move takes no time but puts off the finish step to a tween update, so RocketLaunched
    // goes out before the flight begins.
    Sequence({Move(0.f, startPosition), Tweener::Finish([this] {
                  if (rocketMesh != nullptr) rocketMesh->SetScale(kFlightMeshScale);
                  FlyToTarget();
              })});
}

void Rocket::FlyToTarget() {
    isFlying = true;
    if (engineParticle != nullptr) engineParticle->Play();
    for (engine::fx::ParticleSystem* ignition : ignitionParticles) ignition->Play();
    // The start stays fixed while the end is read anew at each step. From z 0, with the target at
    // z 14 when v reaches 0.5, the rocket is at 7; at v 1 it is on the target, however far that
    // has moved.
    startPosition = GetPosition();
    Sequence({Value(kFlightTime, 0.f, 1.f,
                    [this](float v) { SetPosition(glm::mix(startPosition, TargetPosition(), v)); })
                  .SetEase(engine::tween::Ease::OutSine),
              Tweener::Finish([this] { Explode(); })});
}

void Rocket::Explode() {
    isFlying = false;
    SetPosition(TargetPosition());
    if (rocketMesh != nullptr) rocketMesh->SetScale(0.f);
    if (engineParticle != nullptr) engineParticle->Stop();
    if (explosionParticle != nullptr) explosionParticle->Play();
    // A target that lost meanwhile is still hit: its loss becomes the rocket's.
    if (Character* hit = LiveTarget()) hit->RocketHit();
    // The delay also keeps target and sender readable for RocketExploded listeners, since
    // OnDispose is what clears them.
    Sequence({Delay(kLingerTime, [this] { Dispose(); })});
    RacerEvents::RocketExploded.Call(this);
}

void Rocket::Update() {
    if (!isCreated() || !isFlying) return;
    const glm::vec3 to = TargetPosition();
    engine::Transform& transform = object().transform();
    // At practically no distance there is no direction to look in, so the last rotation is kept.
    if (glm::distance(to, transform.position()) < 1e-4f) return;
    transform.LookAt(to);
    // Multiplied on the right, the pitch turns the rocket about its own x axis after LookAt; on
    // the left it would turn about the world's.
    transform.SetRotation(transform.rotation() *
                          glm::angleAxis(glm::radians(kFlightPitch), glm::vec3(1.f, 0.f, 0.f)));
}

}  // namespace Tavrin::Application::Entities
