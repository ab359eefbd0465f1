/*
 * Offers the physics API as free functions, nearly all of which forward to the single BulletWorld.
 * Install resets that world and hooks pose restoring, stepping and interpolation into the main
 * loop. A file-wide pause flag gates the last two hooks; queries and direct calls ignore it.
 */
#include "engine/physics/physics.h"

#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine::physics {

using detail::BulletWorld;
using detail::ToBt;

Transform& Collision::transform() const {
    return gameObject->transform();
}

Transform* RaycastHit::transform() const {
    // Null when the hit has no collider, so callers must check before using it.
    return collider ? &collider->transform() : nullptr;
}

namespace {
bool g_stepsPaused = false;
}  // namespace

// Each call adds the three hooks to the given loop, so call it once per loop.
void Install(MainLoop& loop) {
    StartAfresh();
    g_stepsPaused = false;  // a new run's world moves from its first step
    // Unlike the two hooks below, this one runs while steps are paused too.
    loop.AddHook(Stage::Input, "physics.restore", [] { BulletWorld::Get().RestorePoses(); });
    loop.AddHook(Stage::Physics, "physics", [] {
        if (!g_stepsPaused) Step(Time::fixedDeltaTime());
    });
    loop.AddHook(Stage::Update, "physics.interpolate", [] {
        if (!g_stepsPaused) BulletWorld::Get().Interpolate(Time::deltaTime());
    });
}

void SetStepsPaused(bool paused) {
    g_stepsPaused = paused;
}

bool stepsPaused() {
    return g_stepsPaused;
}

bool StartAfresh() {
    return BulletWorld::Get().StartAfresh();
}

// Does not look at the pause flag, so a caller can still advance the world by hand while the
// loop's own steps are held.
void Step(float seconds) {
    BulletWorld::Get().Step(seconds);
}

void SyncTransforms() {
    BulletWorld::Get().Sync();
}

glm::vec3 gravity() {
    return BulletWorld::Get().gravity();
}

void SetGravity(const glm::vec3& g) {
    BulletWorld::Get().SetGravity(g);
}

bool GetLayerCollision(int a, int b) {
    // The check comes before the shift, as b must be a valid bit of a 32-bit mask. With b = 2, a
    // mask of binary 101 shifts to 1 and gives true.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (BulletWorld::Get().layerMask(a) >> b) & 1u;
}

void SetLayerCollision(int a, int b, bool collide) {
    BulletWorld::Get().SetLayerCollision(a, b, collide);
}

std::uint32_t GetLayerCollisionMask(int layer) {
    // A layer out of range reads as colliding with nothing.
    return layer < 0 || layer >= 32 ? 0u : BulletWorld::Get().layerMask(layer);
}

// Starting b at a visits each unordered pair once, 528 with the layers paired with themselves: (3,
// 5) is visited but (5, 3) is not. This counts on SetLayerCollision covering both orders. Pairs
// already colliding are left alone.
void ResetLayerCollisions() {
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            if (!GetLayerCollision(a, b)) SetLayerCollision(a, b, true);
}

bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
             std::uint32_t layerMask, QueryTriggers triggers) {
    return BulletWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    return BulletWorld::Get().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, std::uint32_t layerMask,
                  QueryTriggers triggers) {
    return BulletWorld::Get().OverlapSphere(center, radius, out, layerMask, triggers);
}

int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
               std::vector<Collider*>& out, std::uint32_t layerMask, QueryTriggers triggers) {
    // The shape lives on the stack for this one query. It takes half extents, so (1, 1, 1) tests a
    // box 2 units wide, turned by rotation about center.
    btBoxShape box(ToBt(halfExtents));
    return BulletWorld::Get().Overlap(box, btTransform(ToBt(rotation), ToBt(center)), out, layerMask,
                                      triggers);
}

int colliderCount() {
    return BulletWorld::Get().colliderCount();
}

int bodyCount() {
    return BulletWorld::Get().bodyCount();
}

std::uint64_t broadphaseEntries() {
    return BulletWorld::Get().broadphaseEntries();
}

}  // namespace engine::physics
