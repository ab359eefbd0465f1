#pragma once

// Physics on Bullet: bodies, colliders, joints, casts and the layer collision matrix. One physics
// world serves the process; components join it when enabled and leave it when disabled.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace engine {
class MainLoop;
}

namespace engine::physics {

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// ---- Simulation --------------------------------------------------------------------------------

// Registers the step as hook "physics" at Stage::Physics: one Step(Time::fixedDeltaTime()) per fixed
// step, so a changed step or time scale takes effect at the next step. Bodies with interpolation
// are shown between steps from Stage::Update on ("physics.interpolate", after components' Update, so
// LateUpdate and the cameras see smooth poses) and put back at the next frame's Stage::Input
// ("physics.restore", before FixedUpdate). An empty world starts afresh first (StartAfresh).
void Install(MainLoop& loop);
// Forgets every scene the world held before, when nothing is in it any more: the steps that follow
// go exactly as in a new process, however many runs came before in this one. False, and nothing
// changed, while a collider, body or joint is still there.
bool StartAfresh();
// Syncs moved transforms into the world, simulates `seconds`, writes dynamic poses back and
// delivers contact and trigger callbacks.
void Step(float seconds);
// While paused the fixed steps and the interpolation leave the world alone: nothing simulated
// moves, no contact or trigger is reported, casts see the world as the last step left it. For a
// phase whose world nobody watches and no rule reads. Default: not paused.
void SetStepsPaused(bool paused);
bool stepsPaused();
// Pushes transform changes made since the last step into the world now (casts otherwise see the
// poses of the last step, plus colliders enabled since).
void SyncTransforms();
// m/s². Default (0, -9.81, 0).
glm::vec3 gravity();
void SetGravity(const glm::vec3& g);

// ---- Layer collision matrix --------------------------------------------------------------------

// Whether colliders on layers a and b touch (symmetric). Default: every pair touches.
bool GetLayerCollision(int a, int b);
void SetLayerCollision(int a, int b, bool collide);
// Mask of the layers that layer `layer` touches.
std::uint32_t GetLayerCollisionMask(int layer);
// Every pair touches again; for tests and start-up.
void ResetLayerCollisions();

// ---- Queries -----------------------------------------------------------------------------------
// Masks are of layer bits (Layers::GetMask); maxDistance may be kInfinity.

// Nearest collider along the ray; direction need not be unit length.
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
             QueryTriggers triggers = QueryTriggers::Collide);
// Nearest collider a sphere of `radius` touches when swept along the ray. Colliders the sphere
// already overlaps at the origin are not reported.
bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                QueryTriggers triggers = QueryTriggers::Collide);
// Colliders overlapping the sphere, appended to `out` once each. Returns how many were added.
int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                  std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
// Colliders overlapping the box (half extents, world orientation given by rotation).
int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
               std::vector<Collider*>& out, std::uint32_t layerMask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Collide);

// ---- Introspection -----------------------------------------------------------------------------

// Colliders and bodies currently in the world.
int colliderCount();
int bodyCount();
// How many times an object has entered Bullet's broadphase since the process began (a collider's
// own object or a body, again whenever either is refiled): each costs a tree insertion and a
// search for pairs, so laying a block should file each of them once.
std::uint64_t broadphaseEntries();

}  // namespace engine::physics
