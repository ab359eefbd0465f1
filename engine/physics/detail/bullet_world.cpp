#include "engine/physics/detail/bullet_world.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/slots.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine::physics::detail {
namespace {

// Bullet keeps points until they drift this far apart; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;
// Casts of unlimited length stop here; float precision gives out beyond.
constexpr float kMaxCastDistance = 1e5f;
constexpr float kMinExtent = 1e-4f;

struct Filter : btOverlapFilterCallback {
    const BulletWorld* world;
    explicit Filter(const BulletWorld* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<const Proxy*>(o0->getUserPointer());
        auto* b = static_cast<const Proxy*>(o1->getUserPointer());
        if (!a || !b) return true;
        return world->ShouldPair(*a, *b);
    }
};

bool InWorld(const ColliderState& st) {
    return st.object && st.object->getBroadphaseHandle();
}

glm::vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

float MaxOf(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Where a collider's shape sits, ignoring scale (the shape carries it).
void ShapePose(const Collider& c, glm::vec3& pos, glm::quat& rot) {
    const ShapeDesc d = c.shape();
    pos = c.transform().TransformPoint(d.center);
    rot = c.transform().rotation();
}

btTransform Pose(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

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

BulletWorld& BulletWorld::Get() {
    static BulletWorld world;
    return world;
}

BulletWorld::BulletWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    filter_ = std::make_unique<Filter>(this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    // Static geometry updates its bounds only when teleported.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
    ResetLayerCollisions();
    slots_.emplace_back();  // index 0 is never handed out
}

BulletWorld::~BulletWorld() {
    // Components normally leave before the process ends; drop whatever Bullet still holds.
    for (int i = world_->getNumConstraints() - 1; i >= 0; --i)
        world_->removeConstraint(world_->getConstraint(i));
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

ColliderRef BulletWorld::Allocate(Collider& c) {
    const std::uint32_t index = TakeSlot(freeSlots_, slots_);
    slots_[index].collider = &c;
    return {index, slots_[index].generation};
}

void BulletWorld::Free(ColliderRef ref) {
    if (ref.index == 0 || ref.index >= slots_.size() || slots_[ref.index].generation != ref.generation)
        return;
    slots_[ref.index].collider = nullptr;
    if (++slots_[ref.index].generation == 0) slots_[ref.index].generation = 1;
    freeSlots_.push_back(ref.index);
}

Collider* BulletWorld::Resolve(ColliderRef ref) const {
    if (ref.index == 0 || ref.index >= slots_.size() || slots_[ref.index].generation != ref.generation)
        return nullptr;
    return slots_[ref.index].collider;
}

// ---- Layers and filtering ----------------------------------------------------------------------

void BulletWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto set = [&](int x, int y) {
        if (collide)
            layerMasks_[x] |= 1u << y;
        else
            layerMasks_[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Pairs that exist are kept by the broadphase; re-filter everything.
    for (int i = 0; i < world_->getNumCollisionObjects(); ++i) Refresh(*world_->getCollisionObjectArray()[i]);
}

void BulletWorld::ResetLayerCollisions() {
    for (auto& m : layerMasks_) m = 0xFFFFFFFFu;
}

void BulletWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (RigidBody* b : bodies_) ApplyMassAndFlags(*b);
}

bool BulletWorld::ShouldPair(const Proxy& a, const Proxy& b) const {
    auto layerOf = [](const Proxy& p) {
        return (p.body ? p.body->object().layer() : p.collider->object().layer()) & 31;
    };
    auto bodyOf = [](const Proxy& p) { return p.body ? p.body : p.collider->state_->body; };
    if (!((layerMasks_[layerOf(a)] >> layerOf(b)) & 1u)) return false;
    RigidBody* ba = bodyOf(a);
    RigidBody* bb = bodyOf(b);
    if (ba && ba == bb) return false;
    if ((ba && !ba->detectCollisions_) || (bb && !bb->detectCollisions_)) return false;
    if ((a.kind == Proxy::Kind::Body && a.body->state_->children.empty()) ||
        (b.kind == Proxy::Kind::Body && b.body->state_->children.empty()))
        return false;
    if (a.kind == Proxy::Kind::Trigger || b.kind == Proxy::Kind::Trigger) return ba || bb;
    // Solid pairs need something the solver moves.
    bool dynA = a.kind == Proxy::Kind::Body && !a.body->isKinematic_;
    bool dynB = b.kind == Proxy::Kind::Body && !b.body->isKinematic_;
    return dynA || dynB;
}

void BulletWorld::Refresh(btCollisionObject& o) {
    if (o.getBroadphaseHandle()) world_->refreshBroadphaseProxy(&o);
}

bool BulletWorld::LayerInMask(const Collider& c, std::uint32_t mask) const {
    return (mask >> (c.object().layer() & 31)) & 1u;
}

Collider* BulletWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    auto* p = static_cast<const Proxy*>(object->getUserPointer());
    if (!p) return nullptr;
    if (p->kind != Proxy::Kind::Body) return p->collider;
    const auto& children = p->body->state_->children;
    if (children.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) childIndex = 0;
    return children[std::size_t(childIndex)];
}

// ---- Colliders ---------------------------------------------------------------------------------

RigidBody* BulletWorld::FindBody(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (auto* rb = o->GetComponent<RigidBody>(); rb && rb->state_ && rb->state_->registered) return rb;
    return nullptr;
}

void BulletWorld::BuildShape(Collider& c) {
    ColliderState& st = *c.state_;
    const ShapeDesc d = c.shape();
    const glm::vec3 s = glm::max(AbsScale(c.transform()), glm::vec3(kMinExtent));
    const bool hull = d.kind == ShapeDesc::Kind::Mesh && (d.convex || (st.body && !st.body->isKinematic_));
    // Pooled objects come back with the same shape: keep what Bullet already has.
    if (st.shape && st.builtDesc == d && st.builtScale == s && st.builtHull == hull) return;
    st.builtDesc = d;
    st.builtScale = s;
    st.builtHull = hull;
    if (st.object) st.object->setCollisionShape(nullptr);
    st.shape.reset();
    st.meshInterface.reset();
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            glm::vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
            st.shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere:
            st.shape = std::make_unique<btSphereShape>(std::max(kMinExtent, d.radius * MaxOf(s)));
            break;
        case ShapeDesc::Kind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float r = 0.f;
            for (int i = 0; i < 3; ++i)
                if (i != axis) r = std::max(r, d.radius * s[i]);
            r = std::max(r, kMinExtent);
            float h = std::max(0.f, d.height * s[axis] - 2.f * r);
            if (axis == 0)
                st.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (axis == 2)
                st.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                st.shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            if (!d.mesh || d.mesh->vertices.empty() || d.mesh->indices.size() < 3) return;
            const auto& m = *d.mesh;
            if (hull) {
                if (!d.convex)
                    spdlog::warn("mesh collider '{}' on a moving body uses its convex hull",
                                 c.object().name());
                auto convexHull = std::make_unique<btConvexHullShape>();
                for (const auto& v : m.vertices) convexHull->addPoint(ToBt(v * s), false);
                convexHull->recalcLocalAabb();
                st.shape = std::move(convexHull);
                break;
            }
            st.meshVertices.clear();
            st.meshVertices.reserve(m.vertices.size() * 3);
            for (const auto& v : m.vertices)
                for (int i = 0; i < 3; ++i) st.meshVertices.push_back(v[i] * s[i]);
            std::size_t triangles = m.indices.size() / 3;
            st.meshIndices.assign(m.indices.begin(), m.indices.begin() + std::ptrdiff_t(triangles * 3));
            auto iface = std::make_unique<btTriangleIndexVertexArray>(
                int(triangles), st.meshIndices.data(), int(3 * sizeof(int)), int(m.vertices.size()),
                st.meshVertices.data(), int(3 * sizeof(btScalar)));
            st.shape = std::make_unique<btBvhTriangleMeshShape>(iface.get(), true);
            st.meshInterface = std::move(iface);
            break;
        }
    }
}

void BulletWorld::PlaceStandalone(Collider& c) {
    glm::vec3 p;
    glm::quat q;
    ShapePose(c, p, q);
    c.state_->object->setWorldTransform(Pose(p, q));
    c.state_->object->setInterpolationWorldTransform(Pose(p, q));
    if (c.state_->object->getBroadphaseHandle()) world_->updateSingleAabb(c.state_->object.get());
}

void BulletWorld::Attach(Collider& c) {
    ColliderState& st = *c.state_;
    st.body = FindBody(c);
    st.version = c.transform().version();
    st.layer = c.object().layer();
    BuildShape(c);
    if (!st.shape) return;
    if (st.body) st.body->state_->attached.push_back(&c);
    if (!c.isTrigger() && st.body) {
        st.body->state_->children.push_back(&c);
        RebuildBodyShape(*st.body);
        return;
    }
    if (!st.object) st.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = st.object.get();
    o->setCollisionShape(st.shape.get());
    st.proxy = Proxy{c.isTrigger() ? Proxy::Kind::Trigger : Proxy::Kind::Static, &c, nullptr};
    o->setUserPointer(&st.proxy);
    int flags = c.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= st.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setFriction(c.material().friction);
    o->setRestitution(c.material().bounciness);
    PlaceStandalone(c);
    world_->addCollisionObject(st.object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
    // Moving triggers stay awake so their bounds follow the body; static ones sleep.
    st.object->forceActivationState(st.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void BulletWorld::Detach(Collider& c) {
    ColliderState& st = *c.state_;
    if (InWorld(st)) world_->removeCollisionObject(st.object.get());
    RigidBody* body = st.body;
    st.body = nullptr;
    st.childIndex = -1;
    if (!body) return;
    BodyState& bs = *body->state_;
    std::erase(bs.attached, &c);
    if (std::erase(bs.children, &c) > 0) RebuildBodyShape(*body);
}

void BulletWorld::AddCollider(Collider& c) {
    ColliderState& st = *c.state_;
    if (st.registered) return;
    st.registered = true;
    st.listIndex = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    ++registeredColliders_;
    Attach(c);
}

void BulletWorld::RemoveCollider(Collider& c) {
    ColliderState& st = *c.state_;
    if (!st.registered) return;
    Detach(c);
    st.registered = false;
    Collider* last = colliders_.back();
    colliders_[std::size_t(st.listIndex)] = last;
    last->state_->listIndex = st.listIndex;
    colliders_.pop_back();
    st.listIndex = -1;
    --registeredColliders_;
    PurgePairs(st.ref);
}

void BulletWorld::ColliderChanged(Collider& c) {
    if (!c.state_->registered) return;
    Detach(c);
    Attach(c);
}

// ---- Bodies ------------------------------------------------------------------------------------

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
    auto compound = std::make_unique<btCompoundShape>(true, int(bs.children.size()));
    for (std::size_t i = 0; i < bs.children.size(); ++i) {
        Collider* c = bs.children[i];
        glm::vec3 p;
        glm::quat q;
        ShapePose(*c, p, q);
        compound->addChildShape(Pose(invRot * (p - bodyPos) - bs.com, invRot * q), c->state_->shape.get());
        c->state_->childIndex = int(i);
    }
    if (bs.children.empty()) {
        bs.rb->setCollisionShape(&bs.placeholder);
        bs.compound.reset();
        bs.direct = false;
    } else {
        // One shape sitting at the centre of mass goes in as itself: convex shapes get continuous
        // detection and skip the compound's indirection.
        const btTransform& only = compound->getChildTransform(0);
        bs.direct = bs.children.size() == 1 && only.getOrigin().length2() < 1e-10f &&
                    std::abs(std::abs(only.getRotation().w()) - 1.f) < 1e-6f;
        bs.rb->setCollisionShape(bs.direct ? bs.children.front()->state_->shape.get() : compound.get());
        bs.compound = std::move(compound);
        const PhysicsMaterial& m = bs.children.front()->material();
        bs.rb->setFriction(m.friction);
        bs.rb->setRestitution(m.bounciness);
    }
    ApplyMassAndFlags(b);
    TeleportBody(b);
    Refresh(*bs.rb);
    bs.shapeDirty = false;
}

void BulletWorld::ApplyMassAndFlags(RigidBody& b) {
    BodyState& bs = *b.state_;
    btRigidBody& rb = *bs.rb;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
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

void BulletWorld::TeleportBody(RigidBody& b) {
    BodyState& bs = *b.state_;
    const glm::vec3 pos = b.transform().position();
    const glm::quat rot = b.transform().rotation();
    btTransform t = Pose(pos + rot * bs.com, rot);
    bs.rb->setWorldTransform(t);
    bs.rb->setInterpolationWorldTransform(t);
    if (bs.compound) {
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
    if (bs.rb->getBroadphaseHandle()) world_->updateSingleAabb(bs.rb.get());
    if (!b.isKinematic_) bs.rb->activate(true);
    bs.version = b.transform().version();
    bs.rawPos = bs.previousPos = pos;
    bs.rawRot = bs.previousRot = rot;
    bs.interpolated = false;
}

void BulletWorld::AddBody(RigidBody& b) {
    BodyState& bs = *b.state_;
    if (bs.registered) return;
    if (!bs.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, &bs.placeholder, btVector3(0, 0, 0));
        bs.rb = std::make_unique<btRigidBody>(info);
        bs.proxy = Proxy{Proxy::Kind::Body, nullptr, &b};
        bs.rb->setUserPointer(&bs.proxy);
    }
    bs.registered = true;
    bs.layer = b.object().layer();
    bodies_.push_back(&b);
    TeleportBody(b);
    world_->addRigidBody(bs.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ApplyMassAndFlags(b);
    bs.rb->setLinearVelocity(ToBt(b.velocity_));
    bs.rb->setAngularVelocity(ToBt(b.angularVelocity_));
    // Colliders below that belonged to static geometry or to an ancestor's body move to this one.
    scratch_.clear();
    b.object().GetComponentsInChildren<Collider>(scratch_);
    std::vector<Collider*> adopt;
    adopt.swap(scratch_);
    for (Collider* c : adopt)
        if (c->state_->registered && c->state_->body != &b && FindBody(*c) == &b) {
            Detach(*c);
            Attach(*c);
        }
    adopt.clear();
    scratch_.swap(adopt);
    RebuildBodyShape(b);
    for (Joint* j : joints_) j->state_->dirty = true;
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
    std::erase(bodies_, &b);
    std::vector<Collider*> moved;
    moved.swap(bs.attached);
    bs.children.clear();
    bs.rb->setCollisionShape(&bs.placeholder);
    bs.compound.reset();
    bs.direct = false;
    for (Collider* c : moved) {
        ColliderState& st = *c->state_;
        if (InWorld(st)) world_->removeCollisionObject(st.object.get());
        st.body = nullptr;
        st.childIndex = -1;
    }
    for (Collider* c : moved) Attach(*c);
}

void BulletWorld::BodyChanged(RigidBody& b) {
    if (!b.state_ || !b.state_->registered) return;
    ApplyMassAndFlags(b);
    Refresh(*b.state_->rb);
    for (Collider* c : b.state_->attached)
        if (InWorld(*c->state_)) Refresh(*c->state_->object);
}

void BulletWorld::BodyShapeChanged(RigidBody& b) {
    if (b.state_->registered) RebuildBodyShape(b);
}

void BulletWorld::Teleport(RigidBody& b) {
    if (b.state_->registered) TeleportBody(b);
}

void BulletWorld::ForgetBody(RigidBody& b) {
    for (Joint* j : joints_)
        if (j->connectedBody_ == &b) {
            j->connectedBody_ = nullptr;
            DropConstraint(*j);
            j->state_->dirty = true;
        }
}

// ---- Joints ------------------------------------------------------------------------------------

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
    if (js.constraint) world_->removeConstraint(js.constraint.get());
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
}  // namespace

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
    const Transform& ta = a->transform();
    const glm::vec3 anchorWorld = j.transform().TransformPoint(j.anchor_);
    glm::vec3 secondary(0.f, 1.f, 0.f);
    if (auto* cj = dynamic_cast<CharacterJoint*>(&j)) secondary = cj->swingAxis();
    if (auto* gj = dynamic_cast<ConfigurableJoint*>(&j)) secondary = gj->secondaryAxis;
    glm::mat3 basis = Basis(j.axis_, secondary);
    // Bullet hinges turn about the frame's z axis.
    if (dynamic_cast<HingeJoint*>(&j)) basis = glm::mat3(basis[1], basis[2], basis[0]);
    const glm::quat frameRot = j.transform().rotation() * glm::quat_cast(basis);
    const btTransform frameWorldA = Pose(anchorWorld, frameRot);
    glm::vec3 connectedWorld;
    if (j.autoConfigure_) {
        connectedWorld = anchorWorld;
        j.connectedAnchor_ = b ? b->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
    } else {
        connectedWorld = b ? b->transform().TransformPoint(j.connectedAnchor_) : j.connectedAnchor_;
    }
    const btTransform frameWorldB = Pose(connectedWorld, frameRot);
    btRigidBody& ra = *a->state_->rb;
    btRigidBody& rbB = b ? *b->state_->rb : btTypedConstraint::getFixedBody();
    const btTransform frameA = ra.getWorldTransform().inverse() * frameWorldA;
    const btTransform frameB = rbB.getWorldTransform().inverse() * frameWorldB;
    (void)ta;

    std::unique_ptr<btTypedConstraint> c;
    if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
        auto hinge = std::make_unique<btHingeConstraint>(ra, rbB, frameA, frameB);
        if (h->useLimits_) hinge->setLimit(ToRad(h->limits_.min), ToRad(h->limits_.max), 0.9f, 0.3f, 1.f);
        if (h->useMotor_) hinge->enableAngularMotor(true, ToRad(h->motor_.targetVelocity), h->motor_.force);
        c = std::move(hinge);
    } else if (auto* cj = dynamic_cast<CharacterJoint*>(&j)) {
        auto cone = std::make_unique<btConeTwistConstraint>(ra, rbB, frameA, frameB);
        float twist = std::max(std::abs(cj->lowTwistLimit.limit), std::abs(cj->highTwistLimit.limit));
        cone->setLimit(ToRad(std::max(cj->swing2Limit.limit, 1.f)),
                       ToRad(std::max(cj->swing1Limit.limit, 1.f)), ToRad(std::max(twist, 1.f)));
        c = std::move(cone);
    } else if (auto* g = dynamic_cast<ConfigurableJoint*>(&j)) {
        auto six = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rbB, frameA, frameB);
        auto linear = [&](JointMotion m, float& lo, float& hi) {
            if (m == JointMotion::Locked)
                lo = hi = 0.f;
            else if (m == JointMotion::Limited)
                lo = -g->linearLimit.limit, hi = g->linearLimit.limit;
            else
                lo = 1.f, hi = -1.f;  // lower above upper: free
        };
        btVector3 lo, hi;
        linear(g->xMotion, lo[0], hi[0]);
        linear(g->yMotion, lo[1], hi[1]);
        linear(g->zMotion, lo[2], hi[2]);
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
        angular(g->angularXMotion, g->lowAngularXLimit.limit, g->highAngularXLimit.limit, lo[0], hi[0]);
        angular(g->angularYMotion, -g->angularYLimit.limit, g->angularYLimit.limit, lo[1], hi[1]);
        angular(g->angularZMotion, -g->angularZLimit.limit, g->angularZLimit.limit, lo[2], hi[2]);
        six->setAngularLowerLimit(lo);
        six->setAngularUpperLimit(hi);
        c = std::move(six);
    } else {
        c = std::make_unique<btFixedConstraint>(ra, rbB, frameA, frameB);
    }
    world_->addConstraint(c.get(), !j.enableCollision_);
    js.constraint = std::move(c);
    js.a = a;
    js.b = b;
}

// ---- Stepping ----------------------------------------------------------------------------------

void BulletWorld::Sync() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        RigidBody& b = *bodies_[i];
        BodyState& bs = *b.state_;
        if (bs.shapeDirty) RebuildBodyShape(b);
        if (b.object().layer() != bs.layer) {
            bs.layer = b.object().layer();
            Refresh(*bs.rb);
        }
        if (b.transform().version() != bs.version) TeleportBody(b);
    }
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
    for (Joint* j : joints_)
        if (j->state_->dirty) BuildJoint(*j);
}

void BulletWorld::Step(float dt) {
    if (dt <= 0.f || dispatching_) return;
    RestorePoses();
    Sync();
    stepped_ += dt;
    for (RigidBody* b : bodies_) {
        if (b->isKinematic_) continue;
        btRigidBody& rb = *b->state_->rb;
        if (!rb.isActive()) continue;
        if (b->drag_ > 0.f) rb.setLinearVelocity(rb.getLinearVelocity() * std::max(0.f, 1.f - b->drag_ * dt));
        btVector3 w = rb.getAngularVelocity();
        if (b->angularDrag_ > 0.f) w *= std::max(0.f, 1.f - b->angularDrag_ * dt);
        if (w.length() > b->maxAngularVelocity_) w *= b->maxAngularVelocity_ / w.length();
        rb.setAngularVelocity(w);
    }
    // Bullet limits impulses per step; forces in N and N·m scale with the step length.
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
    world_->stepSimulation(dt, 0, dt);
    for (RigidBody* b : bodies_) {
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
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        Joint* j = joints_[i];
        if (j->state_->constraint && !j->state_->constraint->isEnabled()) {
            j->broken_ = true;
            DropConstraint(*j);
            j->SetEnabled(false);  // leaves joints_ through OnDisable
            --i;
        }
    }
    GatherPairs();
    Dispatch();
}

void BulletWorld::SetPose(RigidBody& b, const glm::vec3& pos, const glm::quat& rot) {
    BodyState& bs = *b.state_;
    b.transform().SetPosition(pos);
    b.transform().SetRotation(rot);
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
    for (RigidBody* b : bodies_) {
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
    for (RigidBody* b : bodies_) {
        BodyState& bs = *b->state_;
        if (!bs.interpolated) continue;
        bs.interpolated = false;
        if (b->transform().version() == bs.version) SetPose(*b, bs.rawPos, bs.rawRot);
    }
}

void BulletWorld::PurgePairs(ColliderRef ref) {
    std::erase_if(previous_, [&](const PairRecord& p) { return p.a == ref || p.b == ref; });
}

void BulletWorld::GatherPairs() {
    current_.clear();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        int first = -1;
        for (int k = 0; k < points; ++k)
            if (m->getContactPoint(k).getDistance() <= kTouchDistance) {
                first = k;
                break;
            }
        if (first < 0) continue;
        const btManifoldPoint& p0 = m->getContactPoint(first);
        Collider* c0 = ColliderOf(m->getBody0(), p0.m_index0);
        Collider* c1 = ColliderOf(m->getBody1(), p0.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        PairRecord rec;
        rec.a = c0->state_->ref;
        rec.b = c1->state_->ref;
        const auto* p0x = static_cast<const Proxy*>(m->getBody0()->getUserPointer());
        const auto* p1x = static_cast<const Proxy*>(m->getBody1()->getUserPointer());
        rec.trigger = p0x->kind == Proxy::Kind::Trigger || p1x->kind == Proxy::Kind::Trigger;
        // Normals point from body1 to body0, toward a.
        float sign = 1.f;
        if (rec.b.index < rec.a.index) {
            std::swap(rec.a, rec.b);
            std::swap(c0, c1);
            sign = -1.f;
        }
        for (int k = 0; k < points && rec.count < Collision::kMaxContacts; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > kTouchDistance) continue;
            ContactPoint& cp = rec.points[rec.count++];
            cp.point = ToGlm(p.getPositionWorldOnB());
            cp.normal = ToGlm(p.m_normalWorldOnB) * sign;
            cp.separation = p.getDistance();
            cp.thisCollider = c0;
            cp.otherCollider = c1;
            rec.impulse += cp.normal * p.getAppliedImpulse();
        }
        const btCollisionObject* objA = sign > 0.f ? m->getBody0() : m->getBody1();
        const btCollisionObject* objB = sign > 0.f ? m->getBody1() : m->getBody0();
        auto velocityOf = [](const btCollisionObject* o) {
            const btRigidBody* rb = btRigidBody::upcast(o);
            return rb ? ToGlm(rb->getLinearVelocity()) : glm::vec3(0.f);
        };
        rec.relativeVelocity = velocityOf(objB) - velocityOf(objA);
        current_.push_back(rec);
    }
    std::sort(current_.begin(), current_.end(), [](const PairRecord& x, const PairRecord& y) {
        return x.key() < y.key() || (x.key() == y.key() && x.b.index < y.b.index);
    });
    // One record per collider pair even when compounds give several manifolds.
    current_.erase(
        std::unique(current_.begin(), current_.end(),
                    [](const PairRecord& x, const PairRecord& y) { return x.a == y.a && x.b == y.b; }),
        current_.end());

    events_.clear();
    auto less = [](const PairRecord& x, const PairRecord& y) {
        return x.key() < y.key() || (x.key() == y.key() && x.b.index < y.b.index);
    };
    std::size_t i = 0, k = 0;
    while (i < previous_.size() || k < current_.size()) {
        if (k == current_.size() || (i < previous_.size() && less(previous_[i], current_[k]))) {
            events_.push_back({Event::Type::Exit, previous_[i++]});
        } else if (i == previous_.size() || less(current_[k], previous_[i])) {
            events_.push_back({Event::Type::Enter, current_[k++]});
        } else {
            // Same slots may hold new colliders, and a collider that turned solid starts a new contact.
            const bool same = previous_[i].a == current_[k].a && previous_[i].b == current_[k].b &&
                              previous_[i].trigger == current_[k].trigger;
            if (same) {
                events_.push_back({Event::Type::Stay, current_[k]});
            } else {
                events_.push_back({Event::Type::Exit, previous_[i]});
                events_.push_back({Event::Type::Enter, current_[k]});
            }
            ++i;
            ++k;
        }
    }
    std::swap(previous_, current_);
}

namespace {
void Deliver(Collider& self, ColliderRef selfRef, Collider& other, ColliderRef otherRef, bool trigger,
             int type, const Collision& collision, const BulletWorld& bw) {
    World& world = self.object().world();
    ObjectId targets[2] = {self.object().id(), {}};
    if (RigidBody* body = self.attachedRigidbody(); body && &body->object() != &self.object())
        targets[1] = body->object().id();
    for (ObjectId id : targets) {
        if (!id.IsValid()) continue;
        for (std::size_t k = 0;; ++k) {
            // Every callback may deactivate or destroy anything; look everything up again.
            if (!bw.Resolve(selfRef) || !bw.Resolve(otherRef)) return;
            SceneObject* o = world.Resolve(id);
            if (!o || !o->activeInHierarchy() || o->isDestroyed()) break;
            auto comps = o->components();
            if (k >= comps.size()) break;
            Component* c = comps[k].get();
            if (!c->isActiveAndEnabled()) continue;
            if (trigger) {
                if (type == 0)
                    c->OnTriggerEnter(other);
                else if (type == 1)
                    c->OnTriggerStay(other);
                else
                    c->OnTriggerExit(other);
            } else {
                if (type == 0)
                    c->OnCollisionEnter(collision);
                else if (type == 1)
                    c->OnCollisionStay(collision);
                else
                    c->OnCollisionExit(collision);
            }
        }
    }
}
}  // namespace

void BulletWorld::Dispatch() {
    dispatching_ = true;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event& ev = events_[i];
        const int type = ev.type == Event::Type::Enter ? 0 : ev.type == Event::Type::Stay ? 1 : 2;
        for (int side = 0; side < 2; ++side) {
            const ColliderRef selfRef = side == 0 ? ev.pair.a : ev.pair.b;
            const ColliderRef otherRef = side == 0 ? ev.pair.b : ev.pair.a;
            Collider* self = Resolve(selfRef);
            Collider* other = Resolve(otherRef);
            if (!self || !other) break;
            // A collider that left the world gets no more news of it.
            if (!self->state_->registered || (type == 2 && !other->state_->registered)) continue;
            Collision collision;
            if (!ev.pair.trigger) {
                const float sign = side == 0 ? 1.f : -1.f;
                collision.collider = other;
                collision.rigidbody = other->attachedRigidbody();
                collision.gameObject = &other->object();
                collision.relativeVelocity = ev.pair.relativeVelocity * sign;
                collision.impulse = ev.pair.impulse * sign;
                collision.contactCount = type == 2 ? 0 : ev.pair.count;
                for (int k = 0; k < collision.contactCount; ++k) {
                    ContactPoint cp = ev.pair.points[k];
                    cp.normal *= sign;
                    cp.thisCollider = self;
                    cp.otherCollider = other;
                    collision.contactStorage[std::size_t(k)] = cp;
                }
            }
            Deliver(*self, selfRef, *other, otherRef, ev.pair.trigger, type, collision, *this);
        }
    }
    dispatching_ = false;
}

// ---- Queries -----------------------------------------------------------------------------------

bool BulletWorld::Admits(const btCollisionObject* o, QueryTriggers triggers) {
    auto* p = static_cast<const Proxy*>(o->getUserPointer());
    if (!p) return false;
    if (p->kind == Proxy::Kind::Trigger && triggers == QueryTriggers::Ignore) return false;
    if (p->kind == Proxy::Kind::Body && p->body->state_->children.empty()) return false;
    return true;
}

namespace {
bool Admit(const btCollisionObject* o, QueryTriggers triggers) {
    return BulletWorld::Admits(o, triggers);
}

// Nearest-hit callback that skips what the query's mask and trigger option exclude.
template <class Base>
struct QueryCallback : Base {
    const BulletWorld& bw;
    std::uint32_t mask;
    QueryTriggers triggers;
    Collider* hit = nullptr;
    QueryCallback(const BulletWorld& w, const btVector3& from, const btVector3& to, std::uint32_t m,
                  QueryTriggers t)
        : Base(from, to), bw(w), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Admit(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
    }
    template <class Result>
    btScalar Accept(Result& r, const btCollisionObject* object, bool normalInWorldSpace) {
        Collider* c = bw.ColliderOf(object, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        if (!c || !bw.LayerInMask(*c, mask)) return this->m_closestHitFraction;
        hit = c;
        return Base::addSingleResult(r, normalInWorldSpace);
    }
};

struct RayCallback : QueryCallback<btCollisionWorld::ClosestRayResultCallback> {
    using QueryCallback::QueryCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        return Accept(r, r.m_collisionObject, normalInWorldSpace);
    }
};

struct SweepCallback : QueryCallback<btCollisionWorld::ClosestConvexResultCallback> {
    using QueryCallback::QueryCallback;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        return Accept(r, r.m_hitCollisionObject, normalInWorldSpace);
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const BulletWorld& bw;
    const btCollisionObject* query;
    std::uint32_t mask;
    QueryTriggers triggers;
    std::vector<Collider*>& out;
    std::size_t start;
    OverlapCallback(const BulletWorld& w, const btCollisionObject* q, std::uint32_t m, QueryTriggers t,
                    std::vector<Collider*>& o)
        : bw(w), query(q), mask(m), triggers(t), out(o), start(o.size()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Admit(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.f) return 0;
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* o = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = bw.ColliderOf(o, firstIsQuery ? index1 : index0);
        if (!c || !bw.LayerInMask(*c, mask)) return 0;
        if (std::find(out.begin() + std::ptrdiff_t(start), out.end(), c) == out.end()) out.push_back(c);
        return 0;
    }
};

void FillHit(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    hit.point = ToGlm(point);
    hit.normal = ToGlm(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
}
}  // namespace

bool BulletWorld::Raycast(const glm::vec3& from, const glm::vec3& dir, RaycastHit& hit, float maxDistance,
                          std::uint32_t mask, QueryTriggers triggers) {
    if (glm::length(dir) < 1e-9f || maxDistance <= 0.f) return false;
    const float length = std::min(maxDistance, kMaxCastDistance);
    const btVector3 a = ToBt(from), b = ToBt(from + glm::normalize(dir) * length);
    RayCallback cb(*this, a, b, mask, triggers);
    world_->rayTest(a, b, cb);
    if (!cb.hasHit() || !cb.hit) return false;
    FillHit(hit, cb.hit, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
    return true;
}

bool BulletWorld::SphereCast(const glm::vec3& from, float radius, const glm::vec3& dir, RaycastHit& hit,
                             float maxDistance, std::uint32_t mask, QueryTriggers triggers) {
    if (glm::length(dir) < 1e-9f || maxDistance <= 0.f || radius <= 0.f) return false;
    const float length = std::min(maxDistance, kMaxCastDistance);
    const glm::vec3 to = from + glm::normalize(dir) * length;
    btSphereShape sphere(radius);
    btTransform t0(btQuaternion::getIdentity(), ToBt(from)), t1(btQuaternion::getIdentity(), ToBt(to));
    SweepCallback cb(*this, t0.getOrigin(), t1.getOrigin(), mask, triggers);
    world_->convexSweepTest(&sphere, t0, t1, cb, 0.f);
    if (!cb.hasHit() || !cb.hit) return false;
    FillHit(hit, cb.hit, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
    return true;
}

int BulletWorld::Overlap(btCollisionShape& shape, const btTransform& pose, std::vector<Collider*>& out,
                         std::uint32_t mask, QueryTriggers triggers) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    const std::size_t before = out.size();
    OverlapCallback cb(*this, &probe, mask, triggers, out);
    world_->contactTest(&probe, cb);
    return static_cast<int>(out.size() - before);
}

}  // namespace engine::physics::detail
