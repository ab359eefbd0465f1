// Colliders in the world: the Bullet shape built from a collider's description and scale, and where
// it goes: a child of its body's compound when solid, its own object as static geometry or a trigger.

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <spdlog/spdlog.h>
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/detail/bullet_helpers.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine::physics::detail {
namespace {

glm::vec3 BoxHalfExtents(const ShapeDesc& d, const glm::vec3& scale) {
    return glm::max(glm::abs(d.size) * scale * 0.5f, glm::vec3(kMinExtent));
}

float BoxMargin(const glm::vec3& half) {
    return std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z)));
}

// The box as Bullet's constructor makes it with these half extents, step for step, so that it is
// the same to the last bit as a new one.
void ReshapeBox(btBoxShape& box, const btVector3& half) {
    box.btConvexInternalShape::setMargin(CONVEX_DISTANCE_MARGIN);
    const btScalar m = box.getMargin();
    box.setImplicitShapeDimensions(half * box.getLocalScaling() - btVector3(m, m, m));
    box.setSafeMargin(half);
}

// A mesh on a moving body collides as its convex hull.
bool NeedsHull(const ShapeDesc& d, const RigidBody* body) {
    return d.kind == ShapeDesc::Kind::Mesh && (d.convex || (body && !body->isKinematic()));
}

}  // namespace

RigidBody* BulletWorld::FindBody(const Collider& c, RigidBody** pending) const {
    return FindBodyFrom(c, c.object().GetComponent<RigidBody>(), pending);
}

RigidBody* BulletWorld::FindBodyFrom(const Collider& c, RigidBody* own, RigidBody** pending) const {
    const SceneObject* o = &c.object();
    for (RigidBody* rb = own;;) {
        if (rb && rb->state_) {
            if (rb->state_->registered) return rb;
            // Switched on but not in the world yet: its turn comes later in the same activation.
            if (pending && rb->isActiveAndEnabled()) {
                *pending = rb;
                return nullptr;
            }
        }
        o = o->parent();
        if (!o) return nullptr;
        rb = o->GetComponent<RigidBody>();
    }
}

void BulletWorld::BuildShape(Collider& c) {
    ColliderState& st = *c.state_;
    const glm::vec3 s = glm::max(AbsScale(c.transform()), glm::vec3(kMinExtent));
    // Pooled objects come back with the same shape: keep what Bullet already has. Without a
    // setter's change since it was built, the description is the one it was built from.
    if (st.shape && !st.descChanged && st.builtScale == s && st.builtHull == NeedsHull(st.builtDesc, st.body))
        return;
    const ShapeDesc d = c.shape();
    const bool hull = NeedsHull(d, st.body);
    st.descChanged = false;
    if (st.shape && st.builtDesc == d && st.builtScale == s && st.builtHull == hull) return;
    st.builtDesc = d;
    st.builtScale = s;
    st.builtHull = hull;
    // A pooled collider laid as another piece, of another size, keeps its box.
    if (d.kind == ShapeDesc::Kind::Box && st.shape && st.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        auto& box = static_cast<btBoxShape&>(*st.shape);
        const glm::vec3 half = BoxHalfExtents(d, s);
        ReshapeBox(box, ToBt(half));
        box.setMargin(BoxMargin(half));
        return;
    }
    if (st.object) st.object->setCollisionShape(nullptr);
    st.shape.reset();
    st.meshInterface.reset();
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            const glm::vec3 half = BoxHalfExtents(d, s);
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(BoxMargin(half));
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
    ColliderState& st = *c.state_;
    btCollisionObject& o = *st.object;
    glm::vec3 p;
    glm::quat q;
    // A collider in the world has its shape built from what it is now.
    ShapePoseAt(c, st.builtDesc.center, p, q);
    const btTransform pose = Pose(p, q);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    // Even unmoved: Bullet's broadphase takes any update as a move, and the order of its pairs,
    // which the solver follows, comes from which of its sets an object is in.
    if (o.getBroadphaseHandle()) world_->updateSingleAabb(&o);
    if (st.staticBox < 0) return;
    // A trigger that moves once (a spinning coin) moves on every step; filed again each time it
    // would cost more than the queries it serves, which only trigger queries are.
    if (c.isTrigger()) {
        staticBoxes_.Remove(st.staticBox);
        FileOutsideBoxes(c);
        return;
    }
    FileStaticBox(c);
}

void BulletWorld::FileStaticBox(Collider& c) {
    ColliderState& st = *c.state_;
    const btBroadphaseProxy& proxy = *st.object->getBroadphaseHandle();
    staticBoxes_.Place(*st.object, proxy.m_aabbMin, proxy.m_aabbMax, st.staticBox);
}

void BulletWorld::FileOutsideBoxes(Collider& c) {
    c.state_->outsideBoxes = static_cast<int>(outsideBoxes_.size());
    outsideBoxes_.push_back(&c);
    outsideLayers_.stale = true;
}

void BulletWorld::Unfile(Collider& c) {
    ColliderState& st = *c.state_;
    if (st.staticBox >= 0) staticBoxes_.Remove(st.staticBox);
    if (st.outsideBoxes < 0) return;
    Collider* last = outsideBoxes_.back();
    outsideBoxes_[std::size_t(st.outsideBoxes)] = last;
    last->state_->outsideBoxes = st.outsideBoxes;
    outsideBoxes_.pop_back();
    st.outsideBoxes = -1;
    outsideLayers_.stale = true;
}

bool BulletWorld::OnlyStaticBoxesIn(std::uint32_t mask, QueryTriggers triggers) {
    OutsideLayers& layers = outsideLayers_;
    if (layers.stale || layers.seen != SceneObject::layerChanges()) {
        layers = {};
        for (const Collider* c : outsideBoxes_)
            (c->isTrigger() ? layers.trigger : layers.solid) |= 1u << (c->object().layer() & 31);
        layers.seen = SceneObject::layerChanges();
        layers.stale = false;
    }
    if (layers.solid & mask) return false;
    return triggers == QueryTriggers::Ignore || (layers.trigger & mask) == 0;
}

void BulletWorld::Attach(Collider& c) {
    RigidBody* pendingBody = nullptr;
    RigidBody* body = FindBody(c, &pendingBody);
    AttachTo(c, body, pendingBody);
}

void BulletWorld::AttachTo(Collider& c, RigidBody* body, RigidBody* pendingBody) {
    ColliderState& st = *c.state_;
    st.body = body;
    st.layer = c.object().layer();
    // A body that switches on right after it takes it in then (AddBody): entering the world alone
    // first would only be undone at once. Its pose is read then; should the body not come, the
    // next step finds the version behind and looks again.
    if (pendingBody) {
        if (st.waitingFor == pendingBody) return;
        if (st.waitingFor) StopWaiting(c);
        st.waitingFor = pendingBody;
        pendingBody->state_->waiting.push_back(&c);
        return;
    }
    if (st.waitingFor) StopWaiting(c);
    st.version = c.transform().version();
    BuildShape(c);
    if (!st.shape) return;
    if (st.body) st.body->state_->attached.push_back(&c);
    if (!c.isTrigger() && st.body) {
        st.body->state_->children.push_back(&c);
        FileOutsideBoxes(c);
        // A body taking in its colliders builds its compound once they all are in.
        if (st.body != adopting_) RebuildBodyShape(*st.body);
        return;
    }
    btCollisionObject* o = st.object.get();
    o->setCollisionShape(st.shape.get());
    st.proxy = Proxy{c.isTrigger() ? Proxy::Kind::Trigger : Proxy::Kind::Static, &c, nullptr, 0};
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
    if (!st.body && st.shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
        FileStaticBox(c);
    else
        FileOutsideBoxes(c);
}

void BulletWorld::StopWaiting(Collider& c) {
    ColliderState& st = *c.state_;
    std::erase(st.waitingFor->state_->waiting, &c);
    st.waitingFor = nullptr;
}

void BulletWorld::CountOn(Collider& c, RigidBody& b) {
    ColliderState& st = *c.state_;
    if (st.countedOn == &b) return;
    if (st.countedOn) --st.countedOn->state_->ownColliders;
    st.countedOn = &b;
    ++b.state_->ownColliders;
}

void BulletWorld::Detach(Collider& c) {
    ColliderState& st = *c.state_;
    if (st.waitingFor) StopWaiting(c);
    Unfile(c);
    if (InWorld(st)) world_->removeCollisionObject(st.object.get());
    RigidBody* body = st.body;
    st.body = nullptr;
    st.childIndex = -1;
    if (!body) return;
    BodyState& bs = *body->state_;
    // Most bodies carry one collider, the one leaving.
    if (bs.attached.size() == 1 && bs.attached.front() == &c)
        bs.attached.clear();
    else
        std::erase(bs.attached, &c);
    if (!bs.children.empty() && std::erase(bs.children, &c) > 0) RebuildBodyShape(*body);
}

void BulletWorld::AddCollider(Collider& c) {
    ColliderState& st = *c.state_;
    if (st.registered) return;
    st.registered = true;
    st.listIndex = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    ++registeredColliders_;
    RigidBody* own = c.object().GetComponent<RigidBody>();
    if (own && own->state_ && own->state_->ownCounted) CountOn(c, *own);
    RigidBody* pendingBody = nullptr;
    RigidBody* body = FindBodyFrom(c, own, &pendingBody);
    AttachTo(c, body, pendingBody);
}

void BulletWorld::RemoveCollider(Collider& c) {
    ColliderState& st = *c.state_;
    if (!st.registered) return;
    Detach(c);
    st.registered = false;
    if (st.countedOn) {
        --st.countedOn->state_->ownColliders;
        st.countedOn = nullptr;
    }
    Collider* last = colliders_.back();
    colliders_[std::size_t(st.listIndex)] = last;
    last->state_->listIndex = st.listIndex;
    colliders_.pop_back();
    st.listIndex = -1;
    --registeredColliders_;
    PurgePairs(c);
}

void BulletWorld::ColliderChanged(Collider& c) {
    if (!c.state_->registered) return;
    Detach(c);
    Attach(c);
}

}  // namespace engine::physics::detail
