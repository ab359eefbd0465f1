// Joints in the world: the Bullet constraint of each joint type, built between the joint's frames
// on its two bodies once both are in the world; motors, springs and break thresholds per step;
// joints that broke in the step.

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/detail/bullet_helpers.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine::physics::detail {

void BulletWorld::AddJoint(Joint& j) {
    if (j.state_->registered) return;
    j.state_->registered = true;
    j.state_->dirty = true;
    joints_.push_back(&j);
}

void BulletWorld::RemoveJoint(Joint& j) {
    if (!j.state_->registered) return;
    DropConstraint(j);
    j.state_->registered = false;
    std::erase(joints_, &j);
}

void BulletWorld::JointChanged(Joint& j) {
    if (!j.state_->registered) return;
    DropConstraint(j);
    j.state_->dirty = true;
}

void BulletWorld::DropConstraint(Joint& j) {
    JointState& js = *j.state_;
    if (js.constraint) {
        world_->removeConstraint(js.constraint.get());
        --js.a->state_->constraints;
        if (js.b) --js.b->state_->constraints;
    }
    js.constraint.reset();
    js.a = js.b = nullptr;
}

namespace {

// Orthonormal frame whose first column is `primary`, second as close to `secondary` as possible.
glm::mat3 Basis(glm::vec3 primary, glm::vec3 secondary) {
    primary = glm::length(primary) > 1e-6f ? glm::normalize(primary) : glm::vec3(1, 0, 0);
    glm::vec3 third = glm::cross(primary, secondary);
    if (glm::length(third) < 1e-6f)
        third = glm::cross(primary, std::abs(primary.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    third = glm::normalize(third);
    glm::vec3 second = glm::cross(third, primary);
    return glm::mat3(primary, second, third);
}

float ToRad(float degrees) {
    return degrees * 0.0174532925f;
}

// The joint's frame in world space: its axes turned by the object, the primary axis first and the
// swing or secondary axis second; a hinge turns about the third.
glm::quat FrameRotation(const Joint& j) {
    glm::vec3 secondary(0.f, 1.f, 0.f);
    if (auto* cj = dynamic_cast<const CharacterJoint*>(&j)) secondary = cj->swingAxis();
    if (auto* gj = dynamic_cast<const ConfigurableJoint*>(&j)) secondary = gj->secondaryAxis;
    glm::mat3 basis = Basis(j.axis(), secondary);
    // Bullet hinges turn about the frame's z axis.
    if (dynamic_cast<const HingeJoint*>(&j)) basis = glm::mat3(basis[1], basis[2], basis[0]);
    return j.transform().rotation() * glm::quat_cast(basis);
}

std::unique_ptr<btTypedConstraint> MakeHinge(const HingeJoint& h, btRigidBody& a, btRigidBody& b,
                                             const btTransform& frameA, const btTransform& frameB) {
    auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
    if (h.useLimits()) hinge->setLimit(ToRad(h.limits().min), ToRad(h.limits().max), 0.9f, 0.3f, 1.f);
    if (h.useMotor()) hinge->enableAngularMotor(true, ToRad(h.motor().targetVelocity), h.motor().force);
    return hinge;
}

std::unique_ptr<btTypedConstraint> MakeConeTwist(const CharacterJoint& cj, btRigidBody& a, btRigidBody& b,
                                                 const btTransform& frameA, const btTransform& frameB) {
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    float twist = std::max(std::abs(cj.lowTwistLimit.limit), std::abs(cj.highTwistLimit.limit));
    cone->setLimit(ToRad(std::max(cj.swing2Limit.limit, 1.f)), ToRad(std::max(cj.swing1Limit.limit, 1.f)),
                   ToRad(std::max(twist, 1.f)));
    return cone;
}

std::unique_ptr<btTypedConstraint> MakeSixDof(const ConfigurableJoint& g, btRigidBody& a, btRigidBody& b,
                                              const btTransform& frameA, const btTransform& frameB) {
    auto six = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB);
    auto linear = [&](JointMotion m, float& lo, float& hi) {
        if (m == JointMotion::Locked)
            lo = hi = 0.f;
        else if (m == JointMotion::Limited)
            lo = -g.linearLimit.limit, hi = g.linearLimit.limit;
        else
            lo = 1.f, hi = -1.f;  // lower above upper: free
    };
    btVector3 lo, hi;
    linear(g.xMotion, lo[0], hi[0]);
    linear(g.yMotion, lo[1], hi[1]);
    linear(g.zMotion, lo[2], hi[2]);
    six->setLinearLowerLimit(lo);
    six->setLinearUpperLimit(hi);
    auto angular = [&](JointMotion m, float low, float high, float& l, float& u) {
        if (m == JointMotion::Locked)
            l = u = 0.f;
        else if (m == JointMotion::Limited)
            l = ToRad(low), u = ToRad(high);
        else
            l = 1.f, u = -1.f;
    };
    angular(g.angularXMotion, g.lowAngularXLimit.limit, g.highAngularXLimit.limit, lo[0], hi[0]);
    angular(g.angularYMotion, -g.angularYLimit.limit, g.angularYLimit.limit, lo[1], hi[1]);
    angular(g.angularZMotion, -g.angularZLimit.limit, g.angularZLimit.limit, lo[2], hi[2]);
    six->setAngularLowerLimit(lo);
    six->setAngularUpperLimit(hi);
    return six;
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& j, btRigidBody& a, btRigidBody& b,
                                                  const btTransform& frameA, const btTransform& frameB) {
    if (auto* h = dynamic_cast<const HingeJoint*>(&j)) return MakeHinge(*h, a, b, frameA, frameB);
    if (auto* cj = dynamic_cast<const CharacterJoint*>(&j)) return MakeConeTwist(*cj, a, b, frameA, frameB);
    if (auto* g = dynamic_cast<const ConfigurableJoint*>(&j)) return MakeSixDof(*g, a, b, frameA, frameB);
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

}  // namespace

void BulletWorld::JointFrames(Joint& j, const RigidBody* connected, const btRigidBody& a,
                              const btRigidBody& b, btTransform& frameA, btTransform& frameB) {
    const glm::vec3 anchorWorld = j.transform().TransformPoint(j.anchor_);
    const glm::quat frameRot = FrameRotation(j);
    const btTransform frameWorldA = Pose(anchorWorld, frameRot);
    glm::vec3 connectedWorld;
    if (j.autoConfigure_) {
        connectedWorld = anchorWorld;
        j.connectedAnchor_ =
            connected ? connected->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
    } else {
        connectedWorld =
            connected ? connected->transform().TransformPoint(j.connectedAnchor_) : j.connectedAnchor_;
    }
    const btTransform frameWorldB = Pose(connectedWorld, frameRot);
    frameA = a.getWorldTransform().inverse() * frameWorldA;
    frameB = b.getWorldTransform().inverse() * frameWorldB;
}

void BulletWorld::BuildJoint(Joint& j) {
    JointState& js = *j.state_;
    js.dirty = false;
    DropConstraint(j);
    if (j.broken_) return;
    RigidBody* a = j.GetComponent<RigidBody>();
    if (!a || !a->state_ || !a->state_->registered) {
        js.dirty = true;  // waits for its body
        return;
    }
    RigidBody* b = j.connectedBody_;
    if (b && (!b->state_ || !b->state_->registered)) {
        js.dirty = true;
        return;
    }
    // The frames are worked out from both bodies' Bullet poses.
    CatchUp(*a);
    if (b) CatchUp(*b);
    btRigidBody& ra = *a->state_->rb;
    btRigidBody& rbB = b ? *b->state_->rb : btTypedConstraint::getFixedBody();
    btTransform frameA, frameB;
    JointFrames(j, b, ra, rbB, frameA, frameB);
    std::unique_ptr<btTypedConstraint> c = MakeConstraint(j, ra, rbB, frameA, frameB);
    world_->addConstraint(c.get(), !j.enableCollision_);
    js.constraint = std::move(c);
    js.a = a;
    js.b = b;
    ++a->state_->constraints;
    if (b) ++b->state_->constraints;
    // The solver reads both bodies' mass and inertia from the coming step on.
    SettleMass(*a);
    if (b) SettleMass(*b);
}

// Bullet limits impulses per step; forces in N and N·m scale with the step length.
void BulletWorld::DriveJoints(float dt) {
    for (Joint* j : joints_) {
        btTypedConstraint* c = j->state_->constraint.get();
        if (!c) continue;
        if (std::isfinite(j->breakForce_)) c->setBreakingImpulseThreshold(j->breakForce_ * dt);
        auto* h = dynamic_cast<HingeJoint*>(j);
        if (!h) continue;
        auto& hinge = static_cast<btHingeConstraint&>(*c);
        if (h->useMotor_) {
            hinge.setMaxMotorImpulse(h->motor_.force * dt);
        } else if (h->useSpring_) {
            // The spring runs through the motor, a velocity constraint, so stiff springs and strong
            // dampers stay stable at any step: it heads for the target at spring/damper of the error
            // per second, pushing with at most spring × error.
            const float error = h->angle() - h->spring_.targetPosition;
            const float rate = h->spring_.damper > 0.f ? h->spring_.spring / h->spring_.damper : 0.5f / dt;
            const float speed = std::clamp(-error * rate, -3600.f, 3600.f);
            hinge.enableAngularMotor(true, ToRad(speed), h->spring_.spring * std::abs(error) * dt);
            hinge.getRigidBodyA().activate();
        }
    }
}

void BulletWorld::DropBrokenJoints() {
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        Joint* j = joints_[i];
        if (j->state_->constraint && !j->state_->constraint->isEnabled()) {
            j->broken_ = true;
            DropConstraint(*j);
            j->SetEnabled(false);  // leaves joints_ through OnDisable
            --i;
        }
    }
}

}  // namespace engine::physics::detail
