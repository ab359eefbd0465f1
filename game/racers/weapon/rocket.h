#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "framework/entities/i_poolable.h"
#include "framework/entities/ref.h"
#include "framework/templates/children.h"
#include "game/world/entities/element.h"

namespace engine::fx {
class ParticleSystem;
}

namespace Tavrin::Application::Entities {

class Character;

// A homing rocket from its pool: launched below its sender, it detaches, flies for a second to
// wherever its target has gone meanwhile, hits it and goes back to the pool two seconds later.
// It touches nothing on the way: the timer alone decides the hit. Sender and target are held by
// id, so one that is gone (or handed to another race) by the end of the flight is never reached.
class Rocket : public Element, public Tavrin::Entities::IPoolable {
  public:
    // Child objects of the rocket's template.
    static constexpr std::string_view kMeshChild = "rocket.mesh";
    static constexpr std::string_view kIgnitionChildPrefix = "rocket.ignition";
    static constexpr std::string_view kEngineChild = "rocket.engine";
    static constexpr std::string_view kExplosionChild = "rocket.explosion";
    static constexpr float kLaunchDrop = 1.f;       // below the sender
    static constexpr float kFlightTime = 1.f;       // seconds
    static constexpr float kLingerTime = 2.f;       // after the hit, for the explosion
    static constexpr float kFlightMeshScale = 2.f;  // the mesh while flying
    static constexpr float kFlightPitch = 90.f;     // degrees about its own x, nose forward

    Rocket();

    // At the sender's position kLaunchDrop lower, mesh hidden; Detach; RocketLaunched.
    virtual void Launch(Character& target, Character& sender);
    // At the next tween update: placed, mesh grown, then FlyToTarget.
    virtual void Detach();
    // Engine and ignition effects play; over kFlightTime (out-sine) from where it is to the target's
    // position at each update; then Explode.
    virtual void FlyToTarget();
    // Mesh hidden, engine stops, explosion plays; a living target takes the hit (a target that
    // lost meanwhile keeps its loss); RocketExploded; back to the pool after kLingerTime.
    virtual void Explode();
    // While flying: looks at the target, nose forward.
    void Update() override;

    // Finds the template's children, once: a pool's dormant rockets do it up front, so that the
    // first launch of each allocates nothing (else their first creation does it).
    void FindTemplateReferencesOnce();

    // Where the flight ends: the target while it is in the race, else where it was last seen.
    glm::vec3 TargetPosition();

    std::vector<engine::fx::ParticleSystem*> ignitionParticles;
    engine::fx::ParticleSystem* engineParticle = nullptr;
    engine::fx::ParticleSystem* explosionParticle = nullptr;
    Tavrin::Entities::Node* rocketMesh = nullptr;
    // The mesh (required) and the effects, by name at any depth.
    static const Templates::Children<Rocket>& ChildTable();
    bool isFlying = false;
    glm::vec3 startPosition{0.f};
    Tavrin::Entities::Ref<Character> target;
    Tavrin::Entities::Ref<Character> sender;

  protected:
    // The first creation finds the template's children; every creation stops the effects.
    void OnCreate() override;
    void OnDispose() override;

  private:
    void FindTemplateReferences();
    engine::SceneObject* meshObject_ = nullptr;
    // The target, while it is still in the race it was shot in.
    Character* LiveTarget() const;

    glm::vec3 lastTargetPosition_{0.f};
    bool referencesFound_ = false;
};

}  // namespace Tavrin::Application::Entities
