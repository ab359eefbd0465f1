// The physics world itself: Bullet's objects, the generational collider slots, the layer matrix
// and the broadphase rule that reads it. Colliders, bodies, joints, stepping, contacts and queries
// each have a file of their own beside this one.

#include "engine/physics/detail/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/slots.h"
#include "engine/physics/detail/box_overlap.h"
#include "engine/physics/detail/bullet_memory.h"

namespace engine::physics::detail {
namespace {

// Before main, so no block Bullet hands out predates the recycler.
const bool g_bulletMemory = InstallBulletMemory();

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

// Lone colliders (static pieces, triggers) set their bounds whenever they are placed, so the
// step's pass over bounds need only visit the bodies it moves; by default it visits every object
// that is awake, and triggers on bodies are kept awake. A body without colliders (a rider's bone
// while the animator poses it) pairs with nothing and no query sees it: its bounds can wait.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    // With room for every body a run has at once: the most differs from race to race.
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        m_nonStaticRigidBodies.reserve(1024);
        continuous_.reserve(1024);
    }
    // Only a body with continuous detection may get predictive contacts, yet Bullet predicts every
    // body's motion to find that out: the rest are left out before it looks.
    void createPredictiveContacts(btScalar timeStep) override {
        releasePredictiveContacts();
        continuous_.resize(0);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            if (rb->getCcdSquareMotionThreshold() != btScalar(0))
                continuous_.push_back(rb);
            else
                rb->setHitFraction(1.f);
        }
        if (continuous_.size() > 0)
            createPredictiveContactsInternal(&continuous_[0], continuous_.size(), timeStep);
    }
    // Bullet walks every object of the world, static geometry included, for the few kinematic
    // bodies; every body is a non-static one (a body's mass is never zero when it enters).
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            if (rb->getActivationState() != ISLAND_SLEEPING && rb->isKinematicObject())
                rb->saveKinematicState(timeStep);
        }
    }
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            if (!rb->isActive() || !rb->getBroadphaseHandle()) continue;
            if (!BulletWorld::WithoutColliders(*rb)) updateSingleAabb(rb);
        }
    }
    // What addRigidBody does for a kinematic body, but for its broadphase entry: it takes its place
    // in the world's lists (whose order the islands, and so the solver, follow) as it would.
    void ListUnfiled(btRigidBody& rb) {
        m_nonStaticRigidBodies.push_back(&rb);
        rb.setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(&rb);
    }
    // Its broadphase entry, as addRigidBody would have made it.
    void File(btRigidBody& rb) {
        btVector3 lo, hi;
        rb.getCollisionShape()->getAabb(rb.getWorldTransform(), lo, hi);
        rb.setBroadphaseHandle(getBroadphase()->createProxy(lo, hi, rb.getCollisionShape()->getShapeType(),
                                                            &rb, btBroadphaseProxy::DefaultFilter,
                                                            btBroadphaseProxy::AllFilter, getDispatcher()));
    }

  private:
    btAlignedObjectArray<btRigidBody*> continuous_;
};

// Bullet's pair cache, counting the pairs each of the world's objects is in. An object leaving
// the world has its pairs looked for twice, each time over every pair there is; one without any
// (most of a block's pieces, once their neighbours have left) skips both.
class PairCache final : public btHashedOverlappingPairCache {
  public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() != before) Count(a, b, 1);
        return pair;
    }
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* data = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
        if (getNumOverlappingPairs() != before) Count(a, b, -1);
        return data;
    }
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (MayBeInPairs(*proxy)) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (MayBeInPairs(*proxy))
            btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }

  private:
    static Proxy* Of(const btBroadphaseProxy& p) {
        const auto* object = static_cast<const btCollisionObject*>(p.m_clientObject);
        return object ? static_cast<Proxy*>(object->getUserPointer()) : nullptr;
    }
    static void Count(btBroadphaseProxy* a, btBroadphaseProxy* b, int change) {
        if (Proxy* p = Of(*a)) p->pairs += change;
        if (Proxy* p = Of(*b)) p->pairs += change;
    }
    // A count that went wrong errs toward looking: only a pair never counted could be missed.
    static bool MayBeInPairs(const btBroadphaseProxy& p) {
        const Proxy* proxy = Of(p);
        return !proxy || proxy->pairs != 0;
    }
};

// Bullet's tree broadphase over the counting pair cache, counting the objects that enter it.
class Broadphase final : public btDbvtBroadphase {
  public:
    explicit Broadphase(std::uint64_t& entries) : Broadphase(entries, std::make_unique<PairCache>()) {}
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override {
        ++entries_;
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    }

  private:
    Broadphase(std::uint64_t& entries, std::unique_ptr<PairCache> pairs)
        : btDbvtBroadphase(pairs.get()), entries_(entries), pairs_(std::move(pairs)) {}

    std::uint64_t& entries_;
    std::unique_ptr<PairCache> pairs_;  // the broadphase leaves a cache it was given to its giver
};

// Room in the pools of contact manifolds and pair algorithms, which Bullet fills whole when it
// builds them (4096 each by default, 5 MB written at start-up). The busiest race has about 60 of
// each; one past the room is allocated, not lost.
constexpr int kContactPoolRoom = 512;

btDefaultCollisionConstructionInfo PoolRoom() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kContactPoolRoom;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolRoom;
    return info;
}

// Bullet's default algorithms, with convex pairs asking `depth` how deep they overlap.
struct CollisionConfiguration : btDefaultCollisionConfiguration {
    explicit CollisionConfiguration(btConvexPenetrationDepthSolver& depth)
        : btDefaultCollisionConfiguration(PoolRoom()) {
        static_cast<btConvexConvexAlgorithm::CreateFunc*>(m_convexConvexCreateFunc)->m_pdSolver = &depth;
    }
};

}  // namespace

bool DepthSolver::calcPenDepth(btSimplexSolverInterface& simplexSolver, const btConvexShape* convexA,
                               const btConvexShape* convexB, const btTransform& transA,
                               const btTransform& transB, btVector3& v, btVector3& pa, btVector3& pb,
                               btIDebugDraw* debugDraw) {
    if (!overlapOnly)
        return epa_.calcPenDepth(simplexSolver, convexA, convexB, transA, transB, v, pa, pb, debugDraw);
    // A point a hair deep between the centres: touching, which is all a trigger reads.
    btVector3 axis = transB.getOrigin() - transA.getOrigin();
    axis = axis.length2() > SIMD_EPSILON ? axis.normalized() : btVector3(0, 1, 0);
    pa = (transA.getOrigin() + transB.getOrigin()) * btScalar(0.5);
    pb = pa - axis * btScalar(1e-3);
    v = axis;
    return true;
}

void BulletWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info) {
    const auto* a = static_cast<const Proxy*>(
        static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserPointer());
    const auto* b = static_cast<const Proxy*>(
        static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserPointer());
    const bool trigger = a && b && (a->kind == Proxy::Kind::Trigger || b->kind == Proxy::Kind::Trigger);
    if (trigger && !pair.m_algorithm && Get().TouchBoxTrigger(*a, *b, dispatcher)) return;
    DepthSolver& depth = Get().depthSolver_;
    depth.overlapOnly = trigger;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    depth.overlapOnly = false;
}

bool BulletWorld::WithoutColliders(const btCollisionObject& object) {
    const auto* proxy = static_cast<const Proxy*>(object.getUserPointer());
    return proxy && proxy->body && proxy->body->state_->attached.empty();
}

bool BulletWorld::TouchBoxTrigger(const Proxy& a, const Proxy& b, btCollisionDispatcher& dispatcher) {
    if (a.kind == Proxy::Kind::Body || b.kind == Proxy::Kind::Body) return false;
    const btCollisionObject* objectA = a.collider->state_->object.get();
    const btCollisionObject* objectB = b.collider->state_->object.get();
    const btCollisionShape* shapeA = objectA->getCollisionShape();
    const btCollisionShape* shapeB = objectB->getCollisionShape();
    if (shapeA->getShapeType() != BOX_SHAPE_PROXYTYPE || shapeB->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    if (!dispatcher.needsCollision(objectA, objectB)) return true;
    // Bullet's box pair touches where the boxes grown by their margins do.
    if (!BoxesOverlap(
            objectA->getWorldTransform(), static_cast<const btBoxShape*>(shapeA)->getHalfExtentsWithMargin(),
            objectB->getWorldTransform(), static_cast<const btBoxShape*>(shapeB)->getHalfExtentsWithMargin()))
        return true;
    a.collider->state_->recorded = b.collider->state_->recorded = gathered_ + 1;
    PairRecord& rec = boxTriggers_.emplace_back();
    rec.a = a.collider->state_->ref;
    rec.b = b.collider->state_->ref;
    if (rec.b.index < rec.a.index) std::swap(rec.a, rec.b);
    rec.trigger = true;
    return true;
}

BulletWorld::BulletWorld() {
    BuildBullet();
    ResetLayerCollisions();
    slots_.emplace_back();  // index 0 is never handed out
    // Room for a busy step's contacts (a crowd of racers among a block's pieces and debris), so
    // the busiest step of a later race does not grow them.
    constexpr std::size_t kPairsRoom = 2048;
    previous_.reserve(kPairsRoom);
    current_.reserve(kPairsRoom);
    boxTriggers_.reserve(kPairsRoom);
    events_.reserve(2 * kPairsRoom);
    // And for every collider and body of several blocks, a field of racers and their debris: the
    // most at once differs from race to race.
    colliders_.reserve(4096);
    outsideBoxes_.reserve(4096);
    bodies_.reserve(1024);
}

namespace {

// The solver's work lists with room up front: they grow to the largest island a run has met, and
// when that first comes in a later race (a phase that did not step left it for then) the race
// allocates. Room for a field of ragdolls on a dressed track.
class Solver : public btSequentialImpulseConstraintSolver {
  public:
    Solver() {
        constexpr int kBodies = 512, kBodyIds = 8192, kContacts = 2048, kJointRows = 1024;
        m_tmpSolverBodyPool.reserve(kBodies);
        m_kinematicBodyUniqueIdToSolverBodyTable.reserve(kBodyIds);
        m_tmpSolverContactConstraintPool.reserve(kContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(kContacts);
        m_orderTmpConstraintPool.reserve(kContacts);
        m_orderFrictionConstraintPool.reserve(2 * kContacts);
        m_tmpSolverNonContactConstraintPool.reserve(kJointRows);
        m_orderNonContactConstraintPool.reserve(kJointRows);
        m_tmpConstraintSizesPool.reserve(kJointRows);
    }
};

// The dispatcher's list of contact manifolds with room for the most a busy step has.
class Dispatcher : public btCollisionDispatcher {
  public:
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(4096);
    }
};

// The pair cache with room for a crowded step's pairs up front: it grows to the most pairs met
// so far, and when that first comes in a later race the race allocates. Its room only grows by
// adding pairs, so as many are added and taken out again before the world has any object.
void KeepPairRoom(btOverlappingPairCache& cache) {
    constexpr int kPairs = 2048;
    std::vector<btBroadphaseProxy> proxies(kPairs + 1);
    for (int i = 0; i <= kPairs; ++i) {
        proxies[std::size_t(i)].m_uniqueId = i + 1;
        proxies[std::size_t(i)].m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        proxies[std::size_t(i)].m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    for (std::size_t i = 1; i <= kPairs; ++i) cache.addOverlappingPair(&proxies[0], &proxies[i]);
    for (std::size_t i = kPairs; i >= 1; --i) cache.removeOverlappingPair(&proxies[0], &proxies[i], nullptr);
}

}  // namespace

void BulletWorld::BuildBullet() {
    // Torn down before what it points at.
    world_.reset();
    filter_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
    config_ = std::make_unique<CollisionConfiguration>(depthSolver_);
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    dispatcher_->setNearCallback(&BulletWorld::NearCallback);
    broadphase_ = std::make_unique<Broadphase>(broadphaseEntries_);
    solver_ = std::make_unique<Solver>();
    world_ =
        std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    KeepPairRoom(*broadphase_->getOverlappingPairCache());
    // As many objects as the collider and body lists have room for (see the constructor).
    world_->getCollisionObjectArray().reserve(4096 + 1024);
    filter_ = std::make_unique<Filter>(this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    // The islands' work list, sized by the objects in the world, with room for as many as above.
    world_->getSimulationIslandManager()->getUnionFind().reset(8192);
    // Static geometry updates its bounds only when teleported.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
}

bool BulletWorld::StartAfresh() {
    const bool empty = colliders_.empty() && registeredColliders_ == 0 && Bodies().empty() &&
                       joints_.empty() && freeSlots_.size() + 1 == slots_.size() &&
                       world_->getNumCollisionObjects() == 0;
    if (!empty) return false;
    // The broadphase tree, its pair cache and ids, and the solver remember the scenes before; the
    // order of pairs, and so of the solver's work, follows from them.
    BuildBullet();
    // Slots go out from the lowest again, as in a new world; generations carry on, so a stale
    // reference never resolves.
    std::sort(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
    previous_.clear();
    current_.clear();
    boxTriggers_.clear();
    events_.clear();
    leftover_ = 0.f;
    stepped_ = 0.f;
    return true;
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
    // Its own object whether it ends up standalone or in a body's compound: a collider can leave
    // its body mid-race (a dropped glider), and a pooled one keeps it for every time it returns.
    c.state_->object = std::make_unique<btCollisionObject>();
    KeepColliderRoom(1);
    return {index, slots_[index].generation};
}

void BulletWorld::Free(ColliderRef ref) {
    if (ref.index == 0 || ref.index >= slots_.size() || slots_[ref.index].generation != ref.generation)
        return;
    slots_[ref.index].collider = nullptr;
    if (++slots_[ref.index].generation == 0) slots_[ref.index].generation = 1;
    freeSlots_.push_back(ref.index);
    KeepColliderRoom(-1);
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
    for (RigidBody* b : Bodies()) ApplyMassAndFlags(*b);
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

void BulletWorld::ListUnfiled(btRigidBody& rb) {
    static_cast<DynamicsWorld&>(*world_).ListUnfiled(rb);
}

void BulletWorld::File(btRigidBody& rb) {
    static_cast<DynamicsWorld&>(*world_).File(rb);
}

void BulletWorld::Refresh(btCollisionObject& o) {
    if (o.getBroadphaseHandle()) world_->refreshBroadphaseProxy(&o);
}

}  // namespace engine::physics::detail
