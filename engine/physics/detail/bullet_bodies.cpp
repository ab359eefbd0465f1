// Rigid bodies in the world: the compound of their solid colliders around the centre of mass, mass,
// inertia and flags, teleports, and colliders moving between bodies as bodies come and go.

#include <algorithm>
#include <cmath>

#include "engine/core/drawing.h"
#include "engine/core/scene_object.h"
#include "engine/physics/detail/bullet_helpers.h"
#include "engine/physics/detail/bullet_memory.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine::physics::detail {
namespace {

// What a solid collider weighs in its body's centre of mass: its volume at scale `s`.
float ShapeVolume(const ShapeDesc& d, const glm::vec3& s) {
    constexpr float kPi = 3.14159265f;
    switch (d.kind) {
        case ShapeDesc::Kind::Box:
            return std::max(1e-6f, std::abs(d.size.x * d.size.y * d.size.z) * s.x * s.y * s.z);
        case ShapeDesc::Kind::Sphere: {
            float r = d.radius * MaxOf(s);
            return 4.f / 3.f * kPi * r * r * r;
        }
        case ShapeDesc::Kind::Capsule: {
            float r = d.radius * MaxOf(s);
            float h = std::max(0.f, d.height * s[d.direction] - 2.f * r);
            return kPi * r * r * h + 4.f / 3.f * kPi * r * r * r;
        }
        case ShapeDesc::Kind::Mesh:
            return 1.f;
    }
    return 1.f;
}

}  // namespace

bool BulletWorld::NeedsNoEntry(const RigidBody& b) {
    return b.isKinematic_ && b.state_->children.empty();
}

void BulletWorld::FileBody(RigidBody& b) {
    BodyState& bs = *b.state_;
    if (!bs.registered || bs.filed || bs.rb->getWorldArrayIndex() < 0 || NeedsNoEntry(b)) return;
    TeleportBody(b);  // its pose waited
    File(*bs.rb);
    bs.filed = true;
}

void BulletWorld::RebuildBodyShape(RigidBody& b) {
    BodyState& bs = *b.state_;
    const glm::vec3 bodyPos = b.transform().position();
    const glm::quat invRot = glm::inverse(b.transform().rotation());
    if (!b.customCenterOfMass_) {
        glm::vec3 sum(0.f);
        float volume = 0.f;
        for (Collider* c : bs.children) {
            glm::vec3 p;
            glm::quat q;
            ShapePose(*c, p, q);
            float v = ShapeVolume(c->shape(), AbsScale(c->transform()));
            sum += invRot * (p - bodyPos) * v;
            volume += v;
        }
        bs.com = volume > 0.f ? sum / volume : glm::vec3(0.f);
        b.centerOfMass_ = bs.com;
    } else {
        bs.com = b.centerOfMass_;
    }
    // The same compound every time, emptied: rebuilding it as new would allocate its tree afresh.
    btCompoundShape& compound = *bs.compound;
    for (int i = compound.getNumChildShapes(); i-- > 0;) compound.removeChildShapeByIndex(i);
    for (std::size_t i = 0; i < bs.children.size(); ++i) {
        Collider* c = bs.children[i];
        glm::vec3 p;
        glm::quat q;
        ShapePose(*c, p, q);
        compound.addChildShape(Pose(invRot * (p - bodyPos) - bs.com, invRot * q), c->state_->shape.get());
        c->state_->childIndex = int(i);
    }
    compound.recalculateLocalAabb();
    if (bs.children.empty()) {
        bs.rb->setCollisionShape(&bs.placeholder);
        bs.direct = false;
    } else {
        // One shape sitting at the centre of mass goes in as itself: convex shapes get continuous
        // detection and skip the compound's indirection.
        const btTransform& only = compound.getChildTransform(0);
        bs.direct = bs.children.size() == 1 && only.getOrigin().length2() < 1e-10f &&
                    std::abs(std::abs(only.getRotation().w()) - 1.f) < 1e-6f;
        bs.rb->setCollisionShape(bs.direct ? bs.children.front()->state_->shape.get() : &compound);
        const PhysicsMaterial& m = bs.children.front()->material();
        bs.rb->setFriction(m.friction);
        bs.rb->setRestitution(m.bounciness);
    }
    ApplyMassAndFlags(b);
    TeleportBody(b);
    Refresh(*bs.rb);
    FileBody(b);  // a solid collider came
    bs.shapeDirty = false;
}

bool BulletWorld::MassMayWait(const RigidBody& b) {
    const BodyState& bs = *b.state_;
    return NeedsNoEntry(b) && !bs.filed && bs.constraints == 0;
}

void BulletWorld::ApplyMassAndFlags(RigidBody& b) {
    BodyState& bs = *b.state_;
    btRigidBody& rb = *bs.rb;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (MassMayWait(b)) {
        // What the world's passes over its lists read: a kinematic body, awake, never swept. The
        // rest is set in full when it is filed, joined or let go, from the component's fields.
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setGravity(btVector3(0, 0, 0));
        rb.setCcdMotionThreshold(0.f);
        bs.massSet = false;
        return;
    }
    bs.massSet = true;
    if (b.isKinematic_) {
        rb.setMassProps(0.f, btVector3(0, 0, 0));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setGravity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.customInertia_) {
            inertia = ToBt(b.inertia_);
        } else {
            btCollisionShape* shape =
                bs.children.size() == 1 ? bs.children.front()->state_->shape.get() : rb.getCollisionShape();
            shape->calculateLocalInertia(b.mass_, inertia);
            b.inertia_ = ToGlm(inertia);
        }
        rb.setMassProps(b.mass_, inertia);
        rb.setCollisionFlags(flags);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
        rb.setGravity(b.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
    }
    rb.updateInertiaTensor();
    const std::uint32_t k = b.constraints_;
    rb.setLinearFactor(btVector3(k & kFreezePositionX ? 0.f : 1.f, k & kFreezePositionY ? 0.f : 1.f,
                                 k & kFreezePositionZ ? 0.f : 1.f));
    rb.setAngularFactor(btVector3(k & kFreezeRotationX ? 0.f : 1.f, k & kFreezeRotationY ? 0.f : 1.f,
                                  k & kFreezeRotationZ ? 0.f : 1.f));
    float sleep = std::sqrt(2.f * std::max(0.f, b.sleepThreshold_));
    rb.setSleepingThresholds(sleep, sleep);
    if (b.collisionDetection_ != CollisionDetectionMode::Discrete && !bs.children.empty()) {
        // Sweep a sphere a little smaller than the body's thinnest part once it moves that far per step.
        btVector3 lo, hi;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        const float thinnest = std::max(0.01f, std::min(size.x(), std::min(size.y(), size.z())));
        rb.setCcdMotionThreshold(thinnest * 0.5f);
        rb.setCcdSweptSphereRadius(thinnest * 0.4f);
    } else {
        rb.setCcdMotionThreshold(0.f);
    }
    rb.setDamping(0.f, 0.f);  // drag is applied per step, see Step
}

void BulletWorld::SettleMass(RigidBody& b) {
    if (b.state_->massSet) return;
    ApplyMassAndFlags(b);
    b.state_->rb->updateInertiaTensor();
}

void BulletWorld::TeleportBody(RigidBody& b, bool aabb) {
    BodyState& bs = *b.state_;
    const glm::vec3 pos = b.transform().position();
    const glm::quat rot = b.transform().rotation();
    btTransform t = Pose(pos + rot * bs.com, rot);
    bs.rb->setWorldTransform(t);
    bs.rb->setInterpolationWorldTransform(t);
    if (bs.direct) {
        // The one child is the body's shape itself: no compound to place it in.
        Collider* c = bs.children.front();
        c->state_->version = c->transform().version();
    } else if (!bs.children.empty()) {
        // Children may have moved inside the body as well.
        const glm::quat invRot = glm::inverse(rot);
        for (std::size_t i = 0; i < bs.children.size(); ++i) {
            Collider* c = bs.children[i];
            glm::vec3 p;
            glm::quat q;
            ShapePose(*c, p, q);
            bs.compound->updateChildTransform(int(i), Pose(invRot * (p - pos) - bs.com, invRot * q), false);
            c->state_->version = c->transform().version();
        }
        bs.compound->recalculateLocalAabb();
    }
    if (!b.isKinematic_) bs.rb->activate(true);
    const bool stepWillBound = bs.rb->isActive() && !bs.rb->isStaticObject();
    if ((aabb || !stepWillBound) && bs.rb->getBroadphaseHandle()) world_->updateSingleAabb(bs.rb.get());
    bs.version = b.transform().version();
    bs.rawPos = bs.previousPos = pos;
    bs.rawRot = bs.previousRot = rot;
    bs.interpolated = false;
}

void BulletWorld::PrepareBody(RigidBody& b) {
    BodyState& bs = *b.state_;
    constexpr int kChildRoom = 4;
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, &bs.placeholder, btVector3(0, 0, 0));
    bs.rb = std::make_unique<btRigidBody>(info);
    bs.compound = std::make_unique<btCompoundShape>(true, kChildRoom);
    bs.proxy = Proxy{Proxy::Kind::Body, nullptr, &b, 0};
    bs.rb->setUserPointer(&bs.proxy);
    KeepBodyRoom(1);
}

void BulletWorld::AddBody(RigidBody& b) {
    BodyState& bs = *b.state_;
    if (bs.registered) return;
    bs.registered = true;
    bs.layer = b.object().layer();
    bs.listIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    // Colliders below that waited for it, or belonged to static geometry or to an ancestor's body,
    // move to this one; its compound is built once with all of them, and only then does it enter
    // the world, so Bullet files it once.
    adopting_ = &b;
    const SceneObject& object = b.object();
    if (bs.ownCounted && object.children().empty() && object.activeInHierarchy() && bs.ownColliders == 1 &&
        bs.waiting.size() == 1 && bs.waiting.front()->state_->countedOn == &b) {
        // A block's piece: its object's one collider in the world waited for it, and is all a
        // walk over its components would take in.
        Adopt(*bs.waiting.front(), &b, nullptr);
    } else {
        scratch_.clear();
        object.GetComponentsInChildren<Collider>(scratch_);
        std::vector<Collider*> adopt;
        adopt.swap(scratch_);
        // The body of its own object's colliders, unless another body comes first on the object.
        const bool ownObject = object.GetComponent<RigidBody>() == &b;
        for (Collider* c : adopt) {
            const bool own = &c->object() == &object;
            if (ownObject && own && c->state_->registered) CountOn(*c, b);
            if (!c->state_->registered || c->state_->body == &b) continue;
            // One walk up for what Attach would find: this body, or a nearer one about to switch on.
            RigidBody* pendingBody = nullptr;
            RigidBody* nearest = ownObject && own ? &b : FindBody(*c, &pendingBody);
            if (nearest == &b || (pendingBody && FindBody(*c) == &b)) Adopt(*c, nearest, pendingBody);
        }
        // From now on every collider of the object that enters the world is counted on it: it
        // stays the object's first body while it lives.
        if (ownObject) bs.ownCounted = true;
        adopt.clear();
        scratch_.swap(adopt);
    }
    adopting_ = nullptr;
    // Whatever waited for it is in by now.
    for (Collider* c : bs.waiting) c->state_->waitingFor = nullptr;
    bs.waiting.clear();
    if (NeedsNoEntry(b)) {
        // No compound to build and no pose to give Bullet: its pose waits (PoseMayWait) until it
        // is filed. As a kinematic body that only teleports it shows at rest after a step.
        if (!b.customCenterOfMass_) b.centerOfMass_ = glm::vec3(0.f);
        bs.com = b.centerOfMass_;
        bs.shapeDirty = false;
        ApplyMassAndFlags(b);  // the world's passes over its lists read them
        bs.rb->setInterpolationWorldTransform(bs.rb->getWorldTransform());
        ListUnfiled(*bs.rb);
    } else {
        RebuildBodyShape(b);
        world_->addRigidBody(bs.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        bs.filed = true;
    }
    // Bullet gives a dynamic body the world's gravity as it enters: the body's own again. The rest
    // of what RebuildBodyShape set stands, but its inertia in the world was worked out before the
    // body was put in place.
    if (!b.isKinematic_) bs.rb->setGravity(b.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
    if (bs.massSet) bs.rb->updateInertiaTensor();
    bs.rb->setLinearVelocity(ToBt(b.velocity_));
    bs.rb->setAngularVelocity(ToBt(b.angularVelocity_));
    for (Joint* j : joints_) j->state_->dirty = true;
}

void BulletWorld::Adopt(Collider& c, RigidBody* nearest, RigidBody* pendingBody) {
    // One that waited for a body (most of them) has nothing to take out of the world.
    ColliderState& st = *c.state_;
    if (st.body || InWorld(st) || st.staticBox >= 0 || st.outsideBoxes >= 0)
        Detach(c);
    else
        st.childIndex = -1;
    AttachTo(c, nearest, pendingBody);
}

void BulletWorld::RemoveBody(RigidBody& b) {
    BodyState& bs = *b.state_;
    if (!bs.registered) return;
    for (Joint* j : joints_)
        if (j->state_->a == &b || j->state_->b == &b) {
            DropConstraint(*j);
            j->state_->dirty = true;
        }
    b.velocity_ = ToGlm(bs.rb->getLinearVelocity());
    b.angularVelocity_ = ToGlm(bs.rb->getAngularVelocity());
    world_->removeRigidBody(bs.rb.get());
    bs.registered = false;
    bs.filed = false;
    bodies_[std::size_t(bs.listIndex)] = nullptr;
    bs.listIndex = -1;
    ++bodyHoles_;
    // Copied out rather than swapped, so the body keeps its lists' storage for its next attach.
    std::vector<Collider*>& moved = scratch_;
    moved.assign(bs.attached.begin(), bs.attached.end());
    bs.attached.clear();
    bs.children.clear();
    bs.rb->setCollisionShape(&bs.placeholder);
    for (int i = bs.compound->getNumChildShapes(); i-- > 0;) bs.compound->removeChildShapeByIndex(i);
    bs.direct = false;
    for (Collider* c : moved) {
        ColliderState& st = *c->state_;
        Unfile(*c);
        if (InWorld(st)) world_->removeCollisionObject(st.object.get());
        st.body = nullptr;
        st.childIndex = -1;
    }
    for (Collider* c : moved) Attach(*c);
    moved.clear();
}

std::vector<RigidBody*>& BulletWorld::Bodies() {
    if (bodyHoles_ == 0) return bodies_;
    std::size_t kept = 0;
    for (RigidBody* b : bodies_) {
        if (!b) continue;
        b->state_->listIndex = static_cast<int>(kept);
        bodies_[kept++] = b;
    }
    bodies_.resize(kept);
    bodyHoles_ = 0;
    return bodies_;
}

void BulletWorld::BodyChanged(RigidBody& b) {
    if (!b.state_ || !b.state_->registered) return;
    ApplyMassAndFlags(b);
    Refresh(*b.state_->rb);
    FileBody(b);  // turned dynamic
    for (Collider* c : b.state_->attached)
        if (InWorld(*c->state_)) Refresh(*c->state_->object);
}

void BulletWorld::BodyShapeChanged(RigidBody& b) {
    if (b.state_->registered) RebuildBodyShape(b);
}

void BulletWorld::Teleport(RigidBody& b) {
    if (b.state_->registered) TeleportBody(b);
}

bool BulletWorld::PoseMayWait(const RigidBody& b) {
    const BodyState& bs = *b.state_;
    return (!bs.filed && bs.constraints == 0) || (b.isKinematic_ && bs.attached.empty() && NothingIsDrawn());
}

bool BulletWorld::PoseWaits(const RigidBody& b) {
    return PoseMayWait(b) && b.transform().version() != b.state_->version;
}

void BulletWorld::CatchUp(RigidBody& b) {
    if (b.state_->registered && b.transform().version() != b.state_->version) TeleportBody(b, false);
}

void BulletWorld::ForgetBody(RigidBody& b) {
    // Colliders that count on it or wait for it forget it.
    BodyState& bs = *b.state_;
    if (bs.ownColliders > 0)
        for (Collider* c : colliders_)
            if (c->state_->countedOn == &b) c->state_->countedOn = nullptr;
    bs.ownColliders = 0;
    bs.ownCounted = false;
    for (Collider* c : bs.waiting) c->state_->waitingFor = nullptr;
    bs.waiting.clear();
    for (Joint* j : joints_)
        if (j->connectedBody_ == &b) {
            j->connectedBody_ = nullptr;
            DropConstraint(*j);
            j->state_->dirty = true;
        }
}

}  // namespace engine::physics::detail
