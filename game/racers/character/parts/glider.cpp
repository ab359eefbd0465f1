/*
 * Runs a glider in two forms: carried by its racer with body and collider off, or loose in the
 * world as a physics object. Racer hooks choose a state, and EnterState plays its effect or sets
 * its animator flag. Abandoning frees the glider without a state change, while finishing frees
 * only the player's. Update mirrors the racer to the animator, FixedUpdate adds fall speed to a
 * finished glider, and creation or reset turns physics off again.
 */
#include "game/racers/character/parts/glider.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/fx/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/templates/children.h"
#include "game/layers.h"
#include "game/racers/character/character.h"
#include "game/racers/character/player.h"

namespace Tavrin::Application::Entities {

const engine::data::FieldTable<Glider::Values>& Glider::Values::Fields() {
    static const engine::data::FieldTable<Values> table{
        {"driverPosition", &Values::driverPosition},
        {"runTexture", &GliderSounds::runTexture},
        {"flyActiveTexture", &GliderSounds::flyActiveTexture},
        {"flyNormalTexture", &GliderSounds::flyNormalTexture},
        {"bigSpeedTexture", &GliderSounds::bigSpeedTexture},
        {"controllStarted", &GliderSounds::controllStarted},
        {"controllFinished", &GliderSounds::controllFinished}};
    return table;
}

Glider::Glider() {
    Wants(engine::kUpdate | engine::kFixedUpdate);
}

void Glider::OnCreate() {
    Vehicle::OnCreate();
    if (!referencesFound_) {
        // The lookups run once per object and must come before DisablePhysics below, which uses
        // the layer, body and collider they find.
        referencesFound_ = true;
        InitReferences();
    }
    // A pooled glider may come back from a fall of its own.
    state = State::Idle;
    DisablePhysics();
}

void Glider::InitReferences() {
    // Read before EnablePhysics can overwrite it with the vehicles layer; DisablePhysics puts this
    // value back.
    riddenLayer_ = object().layer();
    animator = object().GetComponentInChildren<engine::fx::Animator>(true);
    rigidbody = object().GetComponent<engine::physics::RigidBody>();
    collider = object().GetComponent<engine::physics::Collider>();
    ChildTable().Bind(*this);
}

const Templates::Children<Glider>& Glider::ChildTable() {
    using C = Templates::Children<Glider>;
    static const C table{C::OptionalBelow(std::string(kBoostParticleChild), &Glider::boostParticle),
                         C::OptionalBelow(std::string(kLandedParticleChild), &Glider::landedParticle)};
    return table;
}

void Glider::PlayPreviewAnimation() {
    if (animator != nullptr) animator->Play(gliderPreviewAnimationName);
}

// ---- Physics -----------------------------------------------------------------------------------

void Glider::EnablePhysics() {
    SetParent(nullptr, true);
    object().SetLayer(kVehiclesLayer);
    if (collider != nullptr) collider->SetEnabled(true);
    // Without a body the glider is still detached, moved to the vehicles layer and given its
    // collider, but gets no velocity.
    if (rigidbody == nullptr) return;
    rigidbody->SetEnabled(true);
    rigidbody->SetKinematic(false);
    rigidbody->SetInterpolation(engine::physics::Interpolation::Extrapolate);
    Character* owner = character.Get();
    const glm::vec3 inherited = owner != nullptr ? owner->GetCurrentVelocity() : glm::vec3(0.f);
    // Set last, on a body that is enabled and no longer kinematic. With a racer moving at (0, 2,
    // 20) and a kAbandonDrop of 3, the glider leaves at (0, -1, 20); without a racer it only
    // drops.
    rigidbody->SetVelocity(inherited + glm::vec3(0.f, -kAbandonDrop, 0.f));
}

void Glider::DisablePhysics() {
    if (rigidbody != nullptr) {
        rigidbody->SetKinematic(true);
        rigidbody->SetInterpolation(engine::physics::Interpolation::None);
        // Ridden, it is out of the physics world altogether: the racer carries it.
        rigidbody->SetEnabled(false);
    }
    if (collider != nullptr) collider->SetEnabled(false);
    object().SetLayer(riddenLayer_);
}

// ---- Racer hooks -------------------------------------------------------------------------------

void Glider::CharacterReset(Character& owner) {
    Vehicle::CharacterReset(owner);
    state = State::Idle;
    EnterState(State::Idle);
    // Takes back the free body, collider and layer that an abandon or a finish in the previous run
    // left on.
    DisablePhysics();
    SetAnimatorBool(isFinishedAnimatorFlag, false);
    SetAnimatorBool(isControlledAnimatorFlag, false);
}

void Glider::OnGrounded() {
    ChangeState(State::Run);
}

void Glider::OnBoosted() {
    // A second boost replays the first's effect.
    if (state == State::Boost)
        EnterState(State::Boost);
    else
        ChangeState(State::Boost);
}

void Glider::OnFinished() {
    // A bot's glider keeps its state at the finish and is not released.
    if (dynamic_cast<const Player*>(character.Get()) != nullptr) ChangeState(State::Finished);
}

void Glider::OnControllingStarted() {
    const Character* owner = character.Get();
    // A dead or finished racer can still get this call, and its glider must not go back to Fly.
    if (owner != nullptr && owner->isAlive && !owner->isFinished) ChangeState(State::Fly);
}

void Glider::OnControllingStopped() {
    ChangeState(State::Fall);
}

void Glider::OnAbandoned() {
    // The state stays as it was, so the added fall in FixedUpdate, which needs Finished, does not
    // apply to an abandoned glider.
    EnablePhysics();
}

// ---- States ------------------------------------------------------------------------------------

void Glider::ChangeState(State next) {
    // There is no exit step, so an animator flag lasts until something sets it again. Going from
    // Fly to Run, for example, leaves the controlled flag on until Fall, an update in Boost or a
    // reset changes it.
    state = next;
    EnterState(next);
}

void Glider::EnterState(State entered) {
    switch (entered) {
        case State::Idle:
            break;
        case State::Run:
            if (landedParticle != nullptr) landedParticle->Play();
            break;
        case State::Fly:
            SetAnimatorBool(isControlledAnimatorFlag, true);
            break;
        case State::Fall:
            SetAnimatorBool(isControlledAnimatorFlag, false);
            break;
        case State::Boost:
            if (boostParticle != nullptr) boostParticle->Play();
            break;
        case State::Finished:
            EnablePhysics();
            SetAnimatorBool(isFinishedAnimatorFlag, true);
            break;
    }
}

void Glider::SetAnimatorBool(std::string_view name, bool value) {
    if (animator != nullptr) animator->SetBool(name, value);
}

void Glider::UpdateAnimations() {
    const Character* owner = character.Get();
    if (animator == nullptr || owner == nullptr) return;
    animator->SetBool(isGroundedParameter, owner->IsGrounded());
    animator->SetBool(isBoostedParameter, owner->isBoosted);
    animator->SetFloat(speedModificationParameter, owner->GetCurrentAllSpeedModification());
}

void Glider::Update() {
    if (!isCreated()) return;
    if (state == State::Boost) {
        const Character* owner = character.Get();
        // Entering Boost does not touch the controlled flag, so while that state lasts the flag is
        // read from the racer on each update, and is off without one.
        SetAnimatorBool(isControlledAnimatorFlag, owner != nullptr && owner->isControlled);
    }
    UpdateAnimations();
}

void Glider::FixedUpdate() {
    if (!isCreated() || state != State::Finished || rigidbody == nullptr || rigidbody->isKinematic()) return;
    // Scaled by the step length, so the gain does not depend on the step rate: a
    // gravityModification of 10 with steps of 0.02 s takes 0.2 off the vertical velocity per step,
    // 10 per second.
    rigidbody->SetVelocity(rigidbody->velocity() -
                           glm::vec3(0.f, gravityModification, 0.f) * engine::Time::fixedDeltaTime());
}

}  // namespace Tavrin::Application::Entities
