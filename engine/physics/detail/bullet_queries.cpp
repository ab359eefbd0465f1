// Queries: the nearest hit along a ray or a swept sphere, and the colliders overlapping a shape,
// each skipping what its layer mask and trigger option exclude.

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/core/scene_object.h"
#include "engine/physics/detail/box_ray.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine::physics::detail {
namespace {
// Casts of unlimited length stop here; float precision gives out beyond.
constexpr float kMaxCastDistance = 1e5f;
}  // namespace

// The cheapest filter, run per object before layers or geometry. An object with no Proxy behind
// its user pointer is refused, because a hit on it could not be traced to a collider.
bool BulletWorld::Admits(const btCollisionObject* o, QueryTriggers triggers) {
    auto* p = static_cast<const Proxy*>(o->getUserPointer());
    if (!p) return false;
    if (p->kind == Proxy::Kind::Trigger && triggers == QueryTriggers::Ignore) return false;
    // With no child colliders, a body has nothing a hit could be reported as.
    if (p->kind == Proxy::Kind::Body && p->body->state_->children.empty()) return false;
    return true;
}

// Reads the user pointer without a null check, so Admits must have accepted the object first. A
// body passes when one child's layer is in the mask, so the child really hit still has to be
// checked against the mask.
bool BulletWorld::AnyInMask(const btCollisionObject* o, std::uint32_t mask) const {
    auto* p = static_cast<const Proxy*>(o->getUserPointer());
    if (p->kind != Proxy::Kind::Body) return p->collider && LayerInMask(*p->collider, mask);
    for (const Collider* c : p->body->state_->children)
        if (LayerInMask(*c, mask)) return true;
    return false;
}

namespace {
// The order of the two tests matters: Admits rejects null user pointers, and the short circuit
// keeps AnyInMask from dereferencing one.
bool Admit(const BulletWorld& bw, const btBroadphaseProxy* proxy, QueryTriggers triggers,
           std::uint32_t mask) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return BulletWorld::Admits(o, triggers) && bw.AnyInMask(o, mask);
}

// Nearest-hit callback that skips what the query's mask and trigger option exclude.
template <class Base>
struct QueryCallback : Base {
    const BulletWorld& bw;
    std::uint32_t mask;
    QueryTriggers triggers;
    // Collider of the nearest hit accepted so far, replaced by each nearer one; null while nothing
    // has been accepted.
    Collider* hit = nullptr;
    QueryCallback(const BulletWorld& w, const btVector3& from, const btVector3& to, std::uint32_t m,
                  QueryTriggers t)
        : Base(from, to), bw(w), mask(m), triggers(t) {}
    // Bullet's own group and mask test in Base is not called, so the callback's filter group and
    // mask fields have no effect here.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Admit(bw, proxy, triggers, mask); }
    template <class Result>
    btScalar Accept(Result& r, const btCollisionObject* object, bool normalInWorldSpace) {
        // For a compound, the child's index arrives in m_triangleIndex; a shape hit on its own
        // brings no shape info and counts as child 0.
        Collider* c = bw.ColliderOf(object, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        // Returning the unchanged fraction keeps an excluded child from shortening the cast. With
        // the closest at 1.0, an excluded child at 0.3 leaves it at 1.0, so an admitted one behind
        // it at 0.6 can still win.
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

// Ray and sweep results name the object field differently, which is why Accept takes the object as
// an argument.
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
    // Size of `out` on entry. Duplicates are looked for only from here on, so a collider the
    // caller already had in the list can be added again.
    std::size_t start;
    OverlapCallback(const BulletWorld& w, const btCollisionObject* q, std::uint32_t m, QueryTriggers t,
                    std::vector<Collider*>& o)
        : bw(w), query(q), mask(m), triggers(t), out(o), start(o.size()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Admit(bw, proxy, triggers, mask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance means the shapes are near but still apart; exactly zero counts as
        // touching.
        if (cp.getDistance() > 0.f) return 0;
        // The query shape may be on either side of the pair, so the other object and its child
        // index must be taken from the same side.
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* o = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = bw.ColliderOf(o, firstIsQuery ? index1 : index0);
        if (!c || !bw.LayerInMask(*c, mask)) return 0;
        // One pair can yield several contact points, and each collider should be listed once.
        if (std::find(out.begin() + std::ptrdiff_t(start), out.end(), c) == out.end()) out.push_back(c);
        return 0;
    }
};

// Bullet's ray test walk over the broadphase, but boxes (alone, or every child of a compound) are
// met by the exact box test instead of Bullet's convex cast: the ground is boxes, and casting at
// them was the dearest part of every racer's step. Other shapes go through Bullet as before.
struct BoxExactRay : btBroadphaseRayCallback {
    btVector3 from, to;
    btCollisionWorld::RayResultCallback& result;

    BoxExactRay(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& r)
        : from(a), to(b), result(r) {
        // Needs two distinct end points, as normalizing divides by the length; Raycast turns away
        // zero directions and lengths before building this.
        const btVector3 direction = (b - a).normalized();
        for (int i = 0; i < 3; ++i) {
            // A large finite number stands in for infinity on an axis the ray does not move along:
            // zero times infinity in the bounds test would give NaN.
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        // The direction is a unit vector, so this is the ray's length in world units, not a
        // fraction. From the origin to (0, 0, -50), the z inverse is -1, its sign 1 and this 50.
        m_lambda_max = direction.dot(b - a);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // No hit can be nearer than one at the very start of the ray.
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            Box(object, nullptr, *static_cast<const btBoxShape*>(shape), pose);
        } else if (AllBoxes(*shape)) {
            const auto& compound = *static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                // Puts the child's index where Accept looks for it. The hit only points at this
                // local, which lasts just through the Box call.
                btCollisionWorld::LocalShapeInfo info{-1, i};
                Box(object, &info, *static_cast<const btBoxShape*>(compound.getChildShape(i)),
                    pose * compound.getChildTransform(i));
            }
        } else {
            // Made here: the ground is boxes, and most rays never meet anything else.
            const btTransform fromPose(btMatrix3x3::getIdentity(), from),
                toPose(btMatrix3x3::getIdentity(), to);
            // Reports through the same callback, so Accept checks the mask here too. A compound
            // with even one child that is not a box comes here whole.
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, pose, result);
        }
        return true;
    }

    // An empty compound counts as all boxes; the loop over its children then simply tests nothing.
    static bool AllBoxes(const btCollisionShape& shape) {
        if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        return true;
    }

    void Box(const btCollisionObject* object, btCollisionWorld::LocalShapeInfo* info, const btBoxShape& box,
             const btTransform& pose) {
        btScalar fraction;
        btVector3 normal;
        if (!RayEntersBox(pose, box.getHalfExtentsWithMargin(), from, to, fraction, normal)) return;
        // Of two boxes entered at the same fraction, the first one met is kept.
        if (fraction >= result.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult hit(object, info, normal, fraction);
        // The flag says the normal is already in world space, so the base callback stores it
        // without rotating it by the object's basis.
        result.addSingleResult(hit, true);
    }
};

void FillHit(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    hit.point = ToGlm(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = ToGlm(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
}
}  // namespace

// `dir` may have any length that is not near zero; `maxDistance` is in world units. On false,
// `hit` is left untouched.
bool BulletWorld::Raycast(const glm::vec3& from, const glm::vec3& dir, RaycastHit& hit, float maxDistance,
                          std::uint32_t mask, QueryTriggers triggers) {
    if (glm::length(dir) < 1e-9f || maxDistance <= 0.f) return false;
    const float length = std::min(maxDistance, kMaxCastDistance);
    const btVector3 a = ToBt(from), b = ToBt(from + glm::normalize(dir) * length);
    RayCallback cb(*this, a, b, mask, triggers);
    BoxExactRay walk(a, b, cb);
    if (OnlyStaticBoxesIn(mask, triggers)) {
        // Everything the ray could hit is filed along z: the boxes there are all Bullet would test.
        staticBoxes_.ForEachAlong(
            std::min(a.z(), b.z()), std::max(a.z(), b.z()),
            [&](const btVector3 bounds[2]) {
                // The entry distance is required by btRayAabb2 but not used: this only tells
                // whether the ray meets the bounds within its length, and process then finds the
                // exact hit.
                btScalar enter = 0;
                return btRayAabb2(a, walk.m_rayDirectionInverse, walk.m_signs, bounds, enter, 0,
                                  walk.m_lambda_max);
            },
            [&](const btCollisionObject& object) { return walk.process(object.getBroadphaseHandle()); });
    } else {
        world_->getBroadphase()->rayTest(a, b, walk);
    }
    if (!cb.hasHit() || !cb.hit) return false;
    // The fraction is of the clamped length: 0.3 of a 50 unit cast is 15.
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
    // Sweeps go through Bullet's world whatever the mask, without the shortcut over static boxes
    // that Raycast and Overlap take.
    world_->convexSweepTest(&sphere, t0, t1, cb, 0.f);
    if (!cb.hasHit() || !cb.hit) return false;
    // The distance is how far the centre travels, not how far away the point is: a sphere of
    // radius 0.5 moving straight at a wall 10 away reports about 9.5.
    FillHit(hit, cb.hit, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
    return true;
}

// Appends to `out` without clearing it and returns how many colliders were added.
int BulletWorld::Overlap(btCollisionShape& shape, const btTransform& pose, std::vector<Collider*>& out,
                         std::uint32_t mask, QueryTriggers triggers) {
    // One probe object is reused by every call, so two overlaps must not run on the same world at
    // once.
    btCollisionObject& probe = probe_;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    const std::size_t before = out.size();
    OverlapCallback cb(*this, &probe, mask, triggers, out);
    if (OnlyStaticBoxesIn(mask, triggers)) {
        // Everything the shape could touch is filed along z: Bullet's own test on each box whose
        // bounds meet the shape's, as its broadphase walk would run it, without the walk.
        btVector3 min, max;
        shape.getAabb(pose, min, max);
        staticBoxes_.ForEachAlong(
            min.z(), max.z(),
            [&](const btVector3 bounds[2]) { return TestAabbAgainstAabb2(min, max, bounds[0], bounds[1]); },
            [&](btCollisionObject& object) {
                // contactPairTest does not ask the callback's filter itself, as contactTest does,
                // so it is asked here.
                if (cb.needsCollision(object.getBroadphaseHandle()))
                    world_->contactPairTest(&probe, &object, cb);
                // Every overlap is wanted, so the walk goes on after a hit.
                return true;
            });
    } else {
        world_->contactTest(&probe, cb);
    }
    // The shape belongs to the caller and may not outlive the call, so the probe must not keep
    // pointing at it.
    probe.setCollisionShape(nullptr);
    return static_cast<int>(out.size() - before);
}

int BulletWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                               std::uint32_t mask, QueryTriggers triggers) {
    // As a new sphere of that radius would be.
    probeSphere_.setUnscaledRadius(radius);
    // The identity basis as it is, rather than worked out from the identity rotation: the same bits.
    return Overlap(probeSphere_, btTransform(btMatrix3x3::getIdentity(), ToBt(center)), out, mask, triggers);
}

}  // namespace engine::physics::detail
