#pragma once

// Internal to engine/physics: the Bullet side of bodies, colliders and joints.

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/detail/static_boxes.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace engine::physics::detail {

// Generational reference to a collider: stays safe after the collider is gone.
struct ColliderRef {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(ColliderRef, ColliderRef) = default;
};

// What a Bullet object stands for; stored as its user pointer.
struct Proxy {
    enum class Kind { Static, Trigger, Body };
    Kind kind = Kind::Static;
    Collider* collider = nullptr;  // Static, Trigger
    RigidBody* body = nullptr;     // Body
    int pairs = 0;                 // broadphase pairs its object is in (the pair cache counts)
};

struct ColliderState {
    ColliderRef ref;
    RigidBody* body = nullptr;  // attached body while registered
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> meshInterface;
    std::vector<btScalar> meshVertices;  // scaled copy the mesh interface points at
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // own object: static geometry or a trigger
    ShapeDesc builtDesc;                        // what `shape` was built from
    glm::vec3 builtScale{0.f};
    bool builtHull = false;
    // A shape setter changed a value since `shape` was built: only then can the description
    // differ from builtDesc (a pooled piece is laid again with the values it had).
    bool descChanged = true;
    Proxy proxy;
    int childIndex = -1;  // in the body's compound when solid and attached
    int listIndex = -1;   // in BulletWorld::colliders_
    std::uint64_t version = 0;
    int layer = 0;
    bool registered = false;
    int staticBox = -1;               // in BulletWorld::staticBoxes_ while its own object is a static box
    int outsideBoxes = -1;            // in BulletWorld::outsideBoxes_ while in the world any other way
    std::uint64_t recorded = 0;       // the last gathering of pairs (BulletWorld::gathered_) it is in
    RigidBody* waitingFor = nullptr;  // the body switching on that it waits for (in its `waiting`)
    RigidBody* countedOn = nullptr;   // the body whose ownColliders counts it, while registered
};

struct BodyState {
    // Made with the component and kept while it lives, so a pooled body entering the world again
    // makes nothing.
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // holds the solid colliders unless `direct`
    btSphereShape placeholder{0.05f};           // a body without solid colliders still needs a shape
    std::vector<Collider*> children;            // solid colliders, in compound order
    std::vector<Collider*> attached;            // every collider that moves with the body
    Proxy proxy;
    glm::vec3 com{0.f};  // in the object's rotated frame, world units
    std::uint64_t version = 0;
    int layer = 0;
    bool shapeDirty = true;
    bool registered = false;
    // In Bullet's broadphase. A registered body is not while it is kinematic with no solid collider:
    // it pairs with nothing and moves nothing, and its triggers are objects of their own. It is in
    // Bullet's lists all the same, where it would be; a joint holds it there without an entry, its
    // pose placed every step (PoseMayWait).
    bool filed = false;
    int constraints = 0;  // joints' constraints on it
    int listIndex = -1;   // in BulletWorld::bodies_ while registered
    // Mass, inertia, factors and thresholds stand in Bullet's body as the component has them. An
    // unfiled kinematic body without a joint has no use for them (MassMayWait): they wait, as its
    // pose does, until it is filed, joined or let go.
    bool massSet = false;
    bool direct = false;  // the single child's shape is the body's shape, no compound around it
    // Poses of the last two steps, and whether the transform shows a pose between steps.
    glm::vec3 rawPos{0.f}, previousPos{0.f};
    glm::quat rawRot{1.f, 0.f, 0.f, 0.f}, previousRot{1.f, 0.f, 0.f, 0.f};
    bool interpolated = false;
    // Colliders waiting for the body to switch on (AttachTo), in the order they came.
    std::vector<Collider*> waiting;
    // Once `ownCounted`, the registered colliders of its object (whose first body it is):
    // a leaf whose only one is waiting needs no walk over its components to find it (AddBody).
    int ownColliders = 0;
    bool ownCounted = false;
};

struct JointState {
    std::unique_ptr<btTypedConstraint> constraint;
    RigidBody* a = nullptr;
    RigidBody* b = nullptr;
    bool dirty = true;
    bool registered = false;
};

// How deep two overlapping convex shapes are: EPA's answer, unless `overlapOnly`. A trigger pair
// only needs to know that it touches, and EPA on racers inside trigger boxes was most of the step.
// Its manifolds stay, with a shallow point instead of the deepest one: the manifolds' order is
// what the solver's order follows.
class DepthSolver : public btConvexPenetrationDepthSolver {
  public:
    bool overlapOnly = false;
    bool calcPenDepth(btSimplexSolverInterface& simplexSolver, const btConvexShape* convexA,
                      const btConvexShape* convexB, const btTransform& transA, const btTransform& transB,
                      btVector3& v, btVector3& pa, btVector3& pb, btIDebugDraw* debugDraw) override;

  private:
    btGjkEpaPenetrationDepthSolver epa_;
};

// One contact pair of a step, ordered so that a.index < b.index.
struct PairRecord {
    ColliderRef a, b;
    bool trigger = false;
    int count = 0;
    ContactPoint points[Collision::kMaxContacts];  // normals point toward a
    glm::vec3 impulse{0.f};                        // on a
    glm::vec3 relativeVelocity{0.f};               // b's minus a's
    std::uint64_t key() const { return (std::uint64_t(a.index) << 32) | b.index; }
};

// The one Bullet world of the process. Its implementation is split by seam: the world, slots and
// layers (bullet_world.cpp), colliders (bullet_colliders.cpp), bodies (bullet_bodies.cpp), joints
// (bullet_joints.cpp), stepping (bullet_step.cpp), contacts (bullet_contacts.cpp) and queries
// (bullet_queries.cpp).
class BulletWorld {
  public:
    static BulletWorld& Get();
    BulletWorld();
    ~BulletWorld();

    // An empty world forgets the scenes before it (see physics::StartAfresh); false otherwise.
    bool StartAfresh();

    ColliderRef Allocate(Collider& c);
    void Free(ColliderRef ref);
    Collider* Resolve(ColliderRef ref) const;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    // The body's Bullet object and compound, made once.
    void PrepareBody(RigidBody& b);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void BodyChanged(RigidBody& b);  // kinematic, gravity, constraints, collision detection
    void ForgetBody(RigidBody& b);
    // Rebuilds the compound, centre of mass and inertia now.
    void BodyShapeChanged(RigidBody& b);
    // Moves the Bullet body to its transform now.
    void Teleport(RigidBody& b);
    // Nothing drawn, a kinematic body without colliders (a rider's bone while the animator poses
    // it) touches nothing and no query sees it: its Bullet pose may lag its transform until it
    // gains a collider or turns dynamic. So may a body without a broadphase entry and without a
    // joint, drawn or not.
    static bool PoseMayWait(const RigidBody& b);
    // Whether the body's Bullet pose lags its transform now.
    static bool PoseWaits(const RigidBody& b);
    // Puts a body whose pose waited where its transform is, before its Bullet pose is read.
    void CatchUp(RigidBody& b);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void JointChanged(Joint& j);

    void Sync();
    void Step(float dt);
    // Shows interpolated or extrapolated bodies between steps, `frameSeconds` of scaled time after
    // the last frame; RestorePoses puts the simulated poses back unless the game moved them since.
    void Interpolate(float frameSeconds);
    void RestorePoses();

    bool Raycast(const glm::vec3& from, const glm::vec3& dir, RaycastHit& hit, float maxDistance,
                 std::uint32_t mask, QueryTriggers triggers);
    bool SphereCast(const glm::vec3& from, float radius, const glm::vec3& dir, RaycastHit& hit,
                    float maxDistance, std::uint32_t mask, QueryTriggers triggers);
    int Overlap(btCollisionShape& shape, const btTransform& pose, std::vector<Collider*>& out,
                std::uint32_t mask, QueryTriggers triggers);
    // Overlap with a sphere, whose shape is kept between calls: the ground probe under every racer
    // asks on every step.
    int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, std::uint32_t mask,
                      QueryTriggers triggers);

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);
    std::uint32_t layerMask(int layer) const { return layerMasks_[layer & 31]; }
    void SetLayerCollision(int a, int b, bool collide);
    void ResetLayerCollisions();

    int colliderCount() const { return registeredColliders_; }
    int bodyCount() const { return static_cast<int>(bodies_.size()) - bodyHoles_; }
    std::uint64_t broadphaseEntries() const { return broadphaseEntries_; }

    // Broadphase rule: which proxies may form a pair.
    bool ShouldPair(const Proxy& a, const Proxy& b) const;
    // The collider behind a hit on `object`, childIndex for compound bodies.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    bool LayerInMask(const Collider& c, std::uint32_t mask) const;
    // Whether a query may look at `object` at all.
    static bool Admits(const btCollisionObject* object, QueryTriggers triggers);
    // Whether any collider of `object` is on a layer of mask: queries skip the rest before testing
    // the shape, a hit on them would be dropped anyway.
    bool AnyInMask(const btCollisionObject* object, std::uint32_t mask) const;
    // Whether the object is a body with no collider on it.
    static bool WithoutColliders(const btCollisionObject& object);

  private:
    // Bullet's configuration, dispatcher, broadphase, solver and world, new.
    void BuildBullet();
    void Refresh(btCollisionObject& o);
    // The dispatcher's pass over one broadphase pair: trigger pairs skip the depth search.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    // A trigger pair of two lone boxes needs only whether they overlap, not Bullet's box-box
    // contacts: worked out here and recorded for this step. False for any other pair.
    bool TouchBoxTrigger(const Proxy& a, const Proxy& b, btCollisionDispatcher& dispatcher);

    // Colliders
    // The nearest body in the world at or above the collider. With `pending`, a body met first
    // that is switched on but not in the world yet answers none and is put in *pending.
    RigidBody* FindBody(const Collider& c, RigidBody** pending = nullptr) const;
    // The same, with the first body of the collider's own object (or none) already looked up.
    RigidBody* FindBodyFrom(const Collider& c, RigidBody* own, RigidBody** pending) const;
    // A collider in the world is filed either with the static boxes or with the rest; queries ask
    // Bullet only while one of the rest is on a layer they look at.
    void FileStaticBox(Collider& c);
    void FileOutsideBoxes(Collider& c);
    void Unfile(Collider& c);
    bool OnlyStaticBoxesIn(std::uint32_t mask, QueryTriggers triggers);
    void BuildShape(Collider& c);
    void PlaceStandalone(Collider& c);
    void Attach(Collider& c);
    // Attach with the body FindBody gives, and the body it waits for, already known.
    void AttachTo(Collider& c, RigidBody* body, RigidBody* pendingBody);
    void Detach(Collider& c);
    void StopWaiting(Collider& c);
    // Counts a registered collider of the body's own object on the body.
    static void CountOn(Collider& c, RigidBody& b);

    // Bodies
    // A kinematic body with no solid collider pairs with nothing and moves nothing: it needs no
    // broadphase entry until that changes.
    static bool NeedsNoEntry(const RigidBody& b);
    // Gives a body in Bullet's lists without a broadphase entry one, unless it still needs none.
    void FileBody(RigidBody& b);
    void ListUnfiled(btRigidBody& rb);
    void File(btRigidBody& rb);
    void RebuildBodyShape(RigidBody& b);
    // Whether a body's mass and inertia may wait: nothing reads them while it is kinematic, has no
    // broadphase entry and no joint.
    static bool MassMayWait(const RigidBody& b);
    void ApplyMassAndFlags(RigidBody& b);
    // Takes a collider of its subtree that FindBody gives it (or one nearer waits for) in.
    void Adopt(Collider& c, RigidBody* nearest, RigidBody* pendingBody);
    // Sets what waited (massSet false) now, with the body's inertia in the world.
    void SettleMass(RigidBody& b);
    // Puts the body where its transform is. aabb false leaves the broadphase box to the step about
    // to run, which updates every awake moving body's box itself.
    void TeleportBody(RigidBody& b, bool aabb = true);

    // Joints
    void DropConstraint(Joint& j);
    // Where the joint sits in each body's frame; fills the connected anchor when auto-configured.
    static void JointFrames(Joint& j, const RigidBody* connected, const btRigidBody& a, const btRigidBody& b,
                            btTransform& frameA, btTransform& frameB);
    void BuildJoint(Joint& j);
    void DriveJoints(float dt);
    void DropBrokenJoints();

    // The registered bodies in the order they came, without the holes the ones that left made.
    std::vector<RigidBody*>& Bodies();

    // Stepping
    void SyncBodies();
    void SyncColliders();
    void ApplyDrag(float dt);
    void ReadBackPoses();
    void SetPose(RigidBody& b, const glm::vec3& pos, const glm::quat& rot);

    // Contacts
    // Drops the last step's records of a collider that leaves, if it is in any.
    void PurgePairs(Collider& c);
    void RecordPair(const btPersistentManifold& m);
    void GatherPairs();
    void ListContactEvents();
    void Dispatch();

    DepthSolver depthSolver_;  // before the configuration that points at it
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::uint64_t broadphaseEntries_ = 0;  // kept across StartAfresh

    struct Slot {
        Collider* collider = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Collider*> colliders_;  // registered, unordered
    int registeredColliders_ = 0;
    // Registered bodies in the order they came, whose order the step's passes follow. One that
    // leaves leaves a hole, closed by Bodies(): a block's pieces leave together, and each closing
    // its own would move every body after it.
    std::vector<RigidBody*> bodies_;
    int bodyHoles_ = 0;
    std::vector<Joint*> joints_;
    std::vector<Collider*> scratch_;
    RigidBody* adopting_ = nullptr;  // the body AddBody is gathering its colliders for
    StaticBoxes staticBoxes_;
    std::vector<Collider*> outsideBoxes_;
    // The layers of outsideBoxes_, solid and trigger, as of the scene's layer change count `seen`.
    struct OutsideLayers {
        std::uint32_t solid = 0u, trigger = 0u;
        std::uint64_t seen = 0;
        bool stale = true;
    } outsideLayers_;

    std::vector<PairRecord> previous_, current_;
    std::uint64_t gathered_ = 0;           // gatherings of pairs so far; previous_ holds the last one's
    std::vector<PairRecord> boxTriggers_;  // this step's touching box trigger pairs
    struct Event {
        enum class Type { Enter, Stay, Exit } type;
        PairRecord pair;
    };
    std::vector<Event> events_;
    bool dispatching_ = false;
    btCollisionObject probe_;  // the shape of an overlap query, placed anew by each
    btSphereShape probeSphere_{1.f};
    float leftover_ = 0.f;  // scaled seconds the transforms run ahead of the last step
    float stepped_ = 0.f;   // seconds simulated since the last Interpolate

    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    std::uint32_t layerMasks_[32];
};

// Every component's setter and switch asks for the world: inlined where they are.
inline BulletWorld& BulletWorld::Get() {
    static BulletWorld world;
    return world;
}

// The lookups of every contact and query hit, here so that each file of BulletWorld inlines them.
inline Collider* BulletWorld::Resolve(ColliderRef ref) const {
    if (ref.index == 0 || ref.index >= slots_.size() || slots_[ref.index].generation != ref.generation)
        return nullptr;
    return slots_[ref.index].collider;
}

inline bool BulletWorld::LayerInMask(const Collider& c, std::uint32_t mask) const {
    return (mask >> (c.object().layer() & 31)) & 1u;
}

inline Collider* BulletWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    auto* p = static_cast<const Proxy*>(object->getUserPointer());
    if (!p) return nullptr;
    if (p->kind != Proxy::Kind::Body) return p->collider;
    const auto& children = p->body->state_->children;
    if (children.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) childIndex = 0;
    return children[std::size_t(childIndex)];
}

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine::physics::detail
