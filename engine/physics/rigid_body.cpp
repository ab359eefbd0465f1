/*
 * Keeps a component's physics settings in its own fields and mirrors them into a Bullet body held
 * by state_. Setters store the value first; most then go through Apply, which reaches BulletWorld
 * only while the body is registered, so a body outside the world just remembers them. Enabling and
 * disabling add and remove the body. Velocity getters read Bullet while the body is registered and
 * the stored fields otherwise. Forces are not stored: they go straight to Bullet, and are dropped
 * when the body is unregistered or kinematic.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/detail/bullet_memory.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine::physics {

using detail::BulletWorld;
using detail::ToBt;
using detail::ToGlm;

namespace {
// The registered flag decides, not the pointer: a Bullet body that exists outside the world still
// gives null, so callers need just one test.
btRigidBody* Live(const std::unique_ptr<detail::BodyState>& st) {
    return st->registered ? st->rb.get() : nullptr;
}
}  // namespace

RigidBody::RigidBody() : state_(std::make_unique<detail::BodyState>()) {
    // Room for a few colliders on the body, so a piece's second one attaching mid-race (a break)
    // allocates nothing.
    constexpr std::size_t kColliderRoom = 4;
    state_->children.reserve(kColliderRoom);
    state_->attached.reserve(kColliderRoom);
    state_->waiting.reserve(kColliderRoom);
    BulletWorld::Get().PrepareBody(*this);
}

RigidBody::~RigidBody() {
    auto& world = BulletWorld::Get();
    world.RemoveBody(*this);
    world.ForgetBody(*this);
    detail::KeepBodyRoom(-1);
}

void RigidBody::OnEnable() {
    BulletWorld::Get().AddBody(*this);
}
void RigidBody::OnDisable() {
    BulletWorld::Get().RemoveBody(*this);
}
void RigidBody::OnDestroy() {
    BulletWorld::Get().ForgetBody(*this);
}

void RigidBody::Apply() {
    // A body switched off takes its settings with it when it enters (a pooled piece's fields are
    // all set before it is switched on).
    if (state_->registered) BulletWorld::Get().BodyChanged(*this);
}

void RigidBody::SetMass(float mass) {
    // Bullet takes a mass of zero to mean a static body, so zero and negative values become 1e-7.
    mass_ = std::max(mass, 1e-7f);
    Apply();
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    Apply();
}

void RigidBody::SetKinematic(bool kinematic) {
    // Without this return, a repeated SetKinematic(false) would stop a dynamic body in mid-flight.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (btRigidBody* rb = Live(state_); rb && !kinematic) {
        // A body let go starts from rest where its transform is.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    Apply();
}

void RigidBody::SetDetectCollisions(bool detect) {
    detectCollisions_ = detect;
    Apply();
}

void RigidBody::SetConstraints(std::uint32_t constraints) {
    // Drops bits that name no axis: kFreezeAll is 0x7E, so a request of 0xFF is stored as 0x7E.
    constraints_ = constraints & kFreezeAll;
    Apply();
}

void RigidBody::SetFreezeRotation(bool freeze) {
    // Position bits survive both ways: with kFreezePositionY (0x04) set, freezing gives 0x74 and
    // unfreezing gives 0x04 again. Unfreezing also clears rotation axes that were frozen one by
    // one.
    SetConstraints(freeze ? constraints_ | kFreezeRotation : constraints_ & ~std::uint32_t(kFreezeRotation));
}

void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetection_ = mode;
    Apply();
}

void RigidBody::SetSleepThreshold(float value) {
    sleepThreshold_ = std::max(0.f, value);
    Apply();
}

glm::vec3 RigidBody::velocity() const {
    if (btRigidBody* rb = Live(state_)) return ToGlm(rb->getLinearVelocity());
    return velocity_;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    // Stored even when Bullet is not touched. On a registered kinematic body the getter therefore
    // still returns Bullet's value, not this one.
    velocity_ = v;
    if (btRigidBody* rb = Live(state_); rb && !isKinematic_) {
        rb->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a Bullet body, so a sleeping one would stay put. Zero
        // is left out, so stopping a sleeping body does not wake it.
        if (glm::dot(v, v) > 0.f) rb->activate(true);
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    if (btRigidBody* rb = Live(state_)) return ToGlm(rb->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (btRigidBody* rb = Live(state_); rb && !isKinematic_) {
        rb->setAngularVelocity(ToBt(w));
        if (glm::dot(w, w) > 0.f) rb->activate(true);
    }
}

glm::vec3 RigidBody::centerOfMass() const {
    return state_->registered ? state_->com : centerOfMass_;
}

void RigidBody::SetCenterOfMass(const glm::vec3& local) {
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    // Unlike Apply, this is called for an unregistered body too.
    BulletWorld::Get().BodyShapeChanged(*this);
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    // Built from the transform, not the Bullet pose, so a transform moved since the last step
    // already counts. The local offset is rotated but not scaled.
    return transform().position() +
           transform().rotation() * (state_->registered ? state_->com : centerOfMass_);
}

void RigidBody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    BulletWorld::Get().BodyShapeChanged(*this);
}

glm::vec3 RigidBody::inertiaTensor() const {
    return inertia_;
}

void RigidBody::SetInertiaTensor(const glm::vec3& diagonal) {
    inertia_ = diagonal;
    customInertia_ = true;
    Apply();
}

void RigidBody::ResetInertiaTensor() {
    customInertia_ = false;
    Apply();
}

// A body whose Bullet pose waits is where its transform is.
glm::vec3 RigidBody::position() const {
    if (btRigidBody* rb = Live(state_); rb && !BulletWorld::PoseWaits(*this)) {
        const btTransform& t = rb->getWorldTransform();
        // Bullet's origin is the centre of mass, so the rotated offset is taken off to get the
        // object's origin. With Bullet at (5, 0, 0), com (0, 1, 0) and a 90° turn about z, the
        // offset becomes (-1, 0, 0) and the result is (6, 0, 0).
        return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * state_->com;
    }
    return transform().position();
}

glm::quat RigidBody::rotation() const {
    if (btRigidBody* rb = Live(state_); rb && !BulletWorld::PoseWaits(*this))
        return ToGlm(rb->getWorldTransform().getRotation());
    return transform().rotation();
}

void RigidBody::MovePosition(const glm::vec3& p) {
    // The transform must be set first: Teleport receives only the body, not the new pose.
    transform().SetPosition(p);
    BulletWorld::Get().Teleport(*this);
}

void RigidBody::MoveRotation(const glm::quat& q) {
    transform().SetRotation(q);
    BulletWorld::Get().Teleport(*this);
}

void RigidBody::AddForce(const glm::vec3& f, ForceMode mode) {
    btRigidBody* rb = Live(state_);
    if (!rb || isKinematic_) return;
    rb->activate(true);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division by it: 10 m/s² on a 2 kg body is
            // applied as 20 N.
            rb->applyCentralForce(ToBt(f * mass_));
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(f));
            break;
    }
}

void RigidBody::AddRelativeForce(const glm::vec3& f, ForceMode mode) {
    AddForce(transform().rotation() * f, mode);
}

void RigidBody::AddTorque(const glm::vec3& t, ForceMode mode) {
    btRigidBody* rb = Live(state_);
    if (!rb || isKinematic_) return;
    rb->activate(true);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(ToBt(t));
            break;
        case ForceMode::Acceleration:
            rb->applyTorque(ToBt(t * mass_));
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + ToBt(t));
            break;
    }
}

void RigidBody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode) {
    btRigidBody* rb = Live(state_);
    if (!rb || isKinematic_) return;
    rb->activate(true);
    // Bullet expects the point as an offset from the centre of mass in world axes, not as a world
    // position.
    const btVector3 rel = ToBt(worldPoint) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            rb->applyForce(ToBt(f * mass_), rel);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // An impulse rather than a direct velocity write, so that the offset also adds spin.
            // For 2 kg and a change of 3 m/s the impulse is 6 N·s.
            rb->applyImpulse(ToBt(f * mass_), rel);
            break;
    }
}

// Distance is measured from the real position, direction from the lowered origin. With force 100,
// radius 10, the body 3 m to the side along x and upwardsModifier 4, the falloff is 0.7 and the
// direction (0.6, 0.8, 0), giving (42, 56, 0). Beyond the radius nothing is applied.
void RigidBody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const glm::vec3 center = worldCenterOfMass();
    const glm::vec3 origin = position - glm::vec3(0.f, upwardsModifier, 0.f);
    glm::vec3 d = center - origin;
    const float distance = glm::length(center - position);
    if (radius > 0.f && distance > radius) return;
    const float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
    // Normalizing a zero vector would give NaN, so a body right at the origin is pushed straight
    // up.
    d = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.f, 1.f, 0.f);
    AddForce(d * force * falloff, mode);
}

bool RigidBody::IsSleeping() const {
    btRigidBody* rb = Live(state_);
    // A body outside the world counts as not sleeping, and so does one that Bullet merely wants to
    // deactivate.
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    if (btRigidBody* rb = Live(state_); rb && !isKinematic_) {
        // Speeds are cleared before the state changes, otherwise the body would carry on with its
        // old motion when woken.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
    }
}

void RigidBody::WakeUp() {
    if (btRigidBody* rb = Live(state_)) rb->activate(true);
}

}  // namespace engine::physics
