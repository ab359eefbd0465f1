/*
 * Forwards joint lifetime and setting changes to the shared BulletWorld, and reads a hinge's
 * motion back from Bullet. Setters store the value and then call Rebuild, which reports the change
 * to the world. Enabling adds the joint, while disabling and destruction remove it. Hinge readings
 * first bring both bodies up to date.
 */
#include "engine/physics/joint.h"

#include "engine/physics/detail/bullet_world.h"

namespace engine::physics {

using detail::BulletWorld;

namespace {
// The hinge reads both bodies' Bullet poses, which may wait behind their transforms.
btHingeConstraint* CaughtUpHinge(const detail::JointState& js) {
    // The cast is unchecked and holds because only HingeJoint methods pass their state here.
    auto* hinge = static_cast<btHingeConstraint*>(js.constraint.get());
    if (hinge == nullptr) return nullptr;
    if (js.a != nullptr) BulletWorld::Get().CatchUp(*js.a);
    if (js.b != nullptr) BulletWorld::Get().CatchUp(*js.b);
    return hinge;
}
}  // namespace

Joint::Joint() : state_(std::make_unique<detail::JointState>()) {}

// Runs before state_ is destroyed, so the world lets go of the joint while its state still exists.
// It must stay in this file, since the header only forward-declares JointState.
Joint::~Joint() {
    BulletWorld::Get().RemoveJoint(*this);
}

void Joint::OnEnable() {
    // A broken joint is not added again, so toggling the component does not bring it back.
    if (!broken_) BulletWorld::Get().AddJoint(*this);
}

void Joint::OnDisable() {
    BulletWorld::Get().RemoveJoint(*this);
}

void Joint::Rebuild() {
    BulletWorld::Get().JointChanged(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
    connectedBody_ = body;
    Rebuild();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    Rebuild();
}

void Joint::SetConnectedAnchor(const glm::vec3& anchor) {
    connectedAnchor_ = anchor;
    Rebuild();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigure_ = automatic;
    Rebuild();
}

void Joint::SetAxis(const glm::vec3& axis) {
    axis_ = axis;
    Rebuild();
}

void Joint::SetBreakForce(float force) {
    breakForce_ = force;
    Rebuild();
}

void Joint::SetBreakTorque(float torque) {
    breakTorque_ = torque;
    Rebuild();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Rebuild();
}

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    Rebuild();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    Rebuild();
}

void HingeJoint::SetUseSpring(bool use) {
    useSpring_ = use;
    Rebuild();  // the spring borrows the motor; switching it off must free the motor again
}

void HingeJoint::SetUseMotor(bool use) {
    useMotor_ = use;
    Rebuild();
}

void HingeJoint::SetMotor(const JointMotor& motor) {
    motor_ = motor;
    Rebuild();
}

float HingeJoint::angle() const {
    // Zero is also returned while there is no constraint, so it does not prove the hinge is at
    // rest.
    btHingeConstraint* hinge = CaughtUpHinge(jointState());
    return hinge ? hinge->getHingeAngle() * 57.2957795f : 0.f;
}

float HingeJoint::velocity() const {
    btHingeConstraint* hinge = CaughtUpHinge(jointState());
    if (!hinge) return 0.f;
    // Bullet hinges turn about the z axis of their frame, hence column 2; body A's basis takes it
    // from A's space to world space, where the angular velocities are. A relative spin of 2 rad/s
    // along it reads as about 114.6 degrees/s.
    const btVector3 axis =
        hinge->getRigidBodyA().getWorldTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
    return (hinge->getRigidBodyA().getAngularVelocity() - hinge->getRigidBodyB().getAngularVelocity())
               .dot(axis) *
           57.2957795f;
}

CharacterJoint::CharacterJoint() = default;

void CharacterJoint::SetSwingAxis(const glm::vec3& axis) {
    swingAxis_ = axis;
    Rebuild();
}

}  // namespace engine::physics
