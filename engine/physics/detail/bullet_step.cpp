// Stepping: transforms the game moved pushed into the world, one simulation step with drag, joint
// drives and the poses written back, then contacts; and the poses shown between steps.

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/detail/bullet_helpers.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine::physics::detail {

void BulletWorld::Sync() {
    SyncBodies();
    SyncColliders();
    for (Joint* j : joints_)
        if (j->state_->dirty) BuildJoint(*j);
}

void BulletWorld::SyncBodies() {
    std::vector<RigidBody*>& bodies = Bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i]) continue;
        RigidBody& b = *bodies[i];
        BodyState& bs = *b.state_;
        if (bs.shapeDirty) RebuildBodyShape(b);
        if (b.object().layer() != bs.layer) {
            bs.layer = b.object().layer();
            Refresh(*bs.rb);
        }
        if (PoseMayWait(b)) continue;
        if (b.transform().version() != bs.version) TeleportBody(b, false);
    }
}

void BulletWorld::SyncColliders() {
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        ColliderState& st = *c.state_;
        const std::uint64_t v = c.transform().version();
        const int layer = c.object().layer();
        if (v == st.version && layer == st.layer) continue;
        // A move may come with a new parent or scale: rebuild when either changed.
        if (FindBody(c) != st.body || st.shape == nullptr ||
            glm::max(AbsScale(c.transform()), glm::vec3(kMinExtent)) != st.builtScale) {
            Detach(c);
            Attach(c);
            continue;
        }
        st.version = v;
        if (InWorld(st)) {
            PlaceStandalone(c);
            if (layer != st.layer) Refresh(*st.object);
        } else if (st.body && st.body->state_->direct) {
            RebuildBodyShape(*st.body);  // moved off the centre of mass: it needs the compound now
        } else if (st.body && st.childIndex >= 0 && st.body->state_->compound) {
            RigidBody& b = *st.body;
            glm::vec3 p;
            glm::quat q;
            ShapePose(c, p, q);
            const glm::quat invRot = glm::inverse(b.transform().rotation());
            auto& compound = *b.state_->compound;
            compound.updateChildTransform(
                st.childIndex, Pose(invRot * (p - b.transform().position()) - b.state_->com, invRot * q));
        }
        st.layer = layer;
    }
}

void BulletWorld::Step(float dt) {
    if (dt <= 0.f || dispatching_) return;
    RestorePoses();
    Sync();
    stepped_ += dt;
    ApplyDrag(dt);
    DriveJoints(dt);
    world_->stepSimulation(dt, 0, dt);
    ReadBackPoses();
    DropBrokenJoints();
    GatherPairs();
    Dispatch();
}

// Drag as a per-step velocity factor, and the spin limit, on every awake dynamic body.
void BulletWorld::ApplyDrag(float dt) {
    for (RigidBody* b : Bodies()) {
        if (b->isKinematic_) continue;
        btRigidBody& rb = *b->state_->rb;
        if (!rb.isActive()) continue;
        if (b->drag_ > 0.f) rb.setLinearVelocity(rb.getLinearVelocity() * std::max(0.f, 1.f - b->drag_ * dt));
        btVector3 w = rb.getAngularVelocity();
        if (b->angularDrag_ > 0.f) w *= std::max(0.f, 1.f - b->angularDrag_ * dt);
        if (w.length() > b->maxAngularVelocity_) w *= b->maxAngularVelocity_ / w.length();
        rb.setAngularVelocity(w);
    }
}

// The simulated poses of awake dynamic bodies, kept as the last two steps' and shown until the
// frame interpolates.
void BulletWorld::ReadBackPoses() {
    for (RigidBody* b : Bodies()) {
        BodyState& bs = *b->state_;
        if (b->isKinematic_ || !bs.rb->isActive()) continue;
        const btTransform& t = bs.rb->getWorldTransform();
        const glm::quat rot = ToGlm(t.getRotation());
        bs.previousPos = bs.rawPos;
        bs.previousRot = bs.rawRot;
        bs.rawPos = ToGlm(t.getOrigin()) - rot * bs.com;
        bs.rawRot = rot;
        SetPose(*b, bs.rawPos, bs.rawRot);
    }
}

void BulletWorld::SetPose(RigidBody& b, const glm::vec3& pos, const glm::quat& rot) {
    BodyState& bs = *b.state_;
    b.transform().SetPositionAndRotation(pos, rot);
    bs.version = b.transform().version();
    for (Collider* c : bs.children) c->state_->version = c->transform().version();
}

void BulletWorld::Interpolate(float frameSeconds) {
    // Mirror the main loop's accumulator: scaled frame time in, simulated steps out.
    const float step = Time::fixedDeltaTime();
    leftover_ = std::max(0.f, leftover_ + frameSeconds - stepped_);
    stepped_ = 0.f;
    if (leftover_ >= step) leftover_ = 0.f;  // the loop dropped what it could not catch up on
    const float alpha = leftover_ / step;
    for (RigidBody* b : Bodies()) {
        BodyState& bs = *b->state_;
        bs.interpolated = false;
        if (b->interpolation_ == Interpolation::None || b->isKinematic_ || !bs.rb->isActive()) continue;
        // Moved by the game since the step: that pose wins.
        if (b->transform().version() != bs.version) continue;
        glm::vec3 pos;
        glm::quat rot;
        if (b->interpolation_ == Interpolation::Extrapolate) {
            pos = bs.rawPos + ToGlm(bs.rb->getLinearVelocity()) * leftover_;
            const glm::vec3 w = ToGlm(bs.rb->getAngularVelocity());
            const float angle = glm::length(w) * leftover_;
            rot = angle > 1e-6f ? glm::angleAxis(angle, glm::normalize(w)) * bs.rawRot : bs.rawRot;
        } else {
            pos = glm::mix(bs.previousPos, bs.rawPos, alpha);
            rot = glm::slerp(bs.previousRot, bs.rawRot, alpha);
        }
        SetPose(*b, pos, rot);
        bs.interpolated = true;
    }
}

void BulletWorld::RestorePoses() {
    for (RigidBody* b : Bodies()) {
        BodyState& bs = *b->state_;
        if (!bs.interpolated) continue;
        bs.interpolated = false;
        if (b->transform().version() == bs.version) SetPose(*b, bs.rawPos, bs.rawRot);
    }
}

}  // namespace engine::physics::detail
