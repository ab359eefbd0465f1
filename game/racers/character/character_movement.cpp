#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/layers.h"
#include "game/racers/character/character.h"
#include "game/racers/character/character_behaviours.h"
#include "game/racers/character/character_states.h"
#include "game/racers/character/movement_math.h"
#include "game/racers/character/movement_state.h"
#include "game/world/entities/contacts/contact.h"
#include "game/world/entities/obstacles/drum.h"
#include "game/world/managers/generation_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Entities {

namespace {

namespace physics = engine::physics;
using Movement::Angle;
using Movement::FloorCosine;

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
constexpr glm::vec3 kDown{0.f, -1.f, 0.f};

// Ray length factor a by what the racer is doing: far once landed or finished, a little shorter
// on foot.
constexpr float kGroundRayLanded = 99.f;
constexpr float kGroundRayFinished = 3.f;
constexpr float kGroundRayVehicle = 1.f;
constexpr float kGroundRayDriver = 0.8f;
// The ground ray starts this far above the racer.
constexpr float kGroundRayLift = 1.f;
// Radius of the probe that tells whether the ground ray starts inside a piece of ground.
constexpr float kInsideProbeRadius = 0.01f;
// A hit slope this much steeper than the flight direction (degrees), pointing below it, is a crest
// to take off from rather than ground to stick to.
constexpr float kCrestAngle = 3.f;

// How far currentSpeed moves toward the mechanic's default speed on every velocity evaluation.
constexpr float kSpeedLerp = 0.007f;

// Velocities are tuned for 50 steps a second.
constexpr float kStepsPerSecond = 50.f;

constexpr float kChangePositionXTime = 1.f;

std::uint32_t GroundMask() {
    return kGroundMask;
}

}  // namespace

void Character::UpdateMovement() {
    UpdateGrounding();
    UpdateVelocity();
    UpdateSpeedModification();
    UpdateHeightLimit();
    UpdatePosition();
    UpdateRotation();
    if (positionXMove.active) {
        // The linear share of what is left for this step; all of it on the last.
        const float dt = engine::Time::fixedDeltaTime();
        // Within a thousandth of a step of the end counts as the last step, so float drift in
        // `remaining` cannot leave a sliver of the move for one more step.
        const float share = positionXMove.remaining > dt * 1.001f ? dt / positionXMove.remaining : 1.f;
        const float dx = positionXMove.distance * share;
        positionXMove.distance -= dx;
        positionXMove.remaining = std::max(positionXMove.remaining - dt, 0.f);
        positionXMove.active = share < 1.f;
        glm::vec3 position = transform().position();
        position.x += dx;
        transform().SetPosition(position);
    }
}

void Character::UpdateGrounding() {
    RayCastGround();
    if (movement_->isGrounded && !isControlled && !isFinished) MagnetizeToGround();
}

void Character::RayCastGround() {
    float a = kGroundRayDriver;
    if (isLanded)
        a = kGroundRayLanded;
    else if (isFinished)
        a = kGroundRayFinished;
    else if (vehicleType != CharacterVehicleType::None)
        a = kGroundRayVehicle;

    movement_->isGroundedPrevious = movement_->isGrounded;
    // The ray casts below change nothing the velocity reads.
    const VelocityInputs velocityInputs = ReadVelocityInputs();
    // A steep flight would make the ray endless; the floor keeps it finite.
    const float length = kGroundRayLift + a * (groundFindDistance / FloorCosine(VelocityCos(velocityInputs)));
    const glm::vec3 origin = transform().position() + kUp * kGroundRayLift;
    // Inside a piece of ground the ray would pass its faces and find whatever lies below it.
    movement_->isGrounded = RayCastGroundFromInside(origin, length) ||
                            physics::Raycast(origin, kDown, movement_->groundHit, length, GroundMask(),
                                             physics::QueryTriggers::Ignore);
    if (!movement_->isGrounded) return;

    // The slope's forward tangent: the normal turned 90° about x.
    const glm::vec3 n = movement_->groundHit.normal;
    const glm::vec3 tangent(n.x, -n.z, n.y);
    // Both evaluations advance the speed lerp, so both happen whatever the first answers.
    const float angle = Angle(tangent, EvaluateVelocity(velocityInputs));
    const glm::vec3 velocity = EvaluateVelocity(velocityInputs);
    const float velocityY = glm::length(velocity) > 0.f ? glm::normalize(velocity).y : 0.f;
    if (angle > kCrestAngle && glm::normalize(tangent).y < velocityY) movement_->isGrounded = false;
}

bool Character::RayCastGroundFromInside(const glm::vec3& origin, float length) {
    // A ray misses the faces of a box it starts in, and the racer would sink through it: a bot
    // without its collider runs straight into the side of a hill. Kept between steps so the probe
    // allocates nothing once warm; main thread only, like the whole step.
    static std::vector<physics::Collider*> inside;
    inside.clear();
    if (physics::OverlapSphere(origin, kInsideProbeRadius, inside, GroundMask(),
                               physics::QueryTriggers::Ignore) == 0)
        return false;
    float top = origin.y;
    for (const physics::Collider* piece : inside) top = std::max(top, piece->bounds().max.y);
    // From just over the highest piece down through the racer's own ray: the first hit is the top
    // the racer stands on.
    const glm::vec3 above(origin.x, top + kGroundRayLift, origin.z);
    return physics::Raycast(above, kDown, movement_->groundHit, above.y - origin.y + length, GroundMask(),
                            physics::QueryTriggers::Ignore);
}

void Character::MagnetizeToGround() {
    // A pitch near vertical would lift the racer without bound; the floor keeps it near the ground.
    transform().SetPosition(movement_->groundHit.point +
                            glm::vec3(0.f, distanceAboveGround / FloorCosine(GetRotationCos()), 0.f));
}

void Character::UpdateVelocity() {
    if (CharacterState* state = GetCurrentState()) state->UpdateVelocity();
}

void Character::UpdateSpeedModification() {
    if (CharacterState* state = GetCurrentState()) state->UpdateSpeedModification();
}

void Character::UpdateRotation() {
    if (CharacterState* state = GetCurrentState()) state->UpdateRotation();
}

void Character::UpdateHeightLimit() {
    const glm::vec3 position = transform().position();
    const std::optional<float> ceiling = Managers::GenerationManager::TrackCeilingAt(position.z);
    if (ceiling && position.y > *ceiling) {
        if (!movement_->nearGameBounds && movement_->currentVelocityY > 0.f) OnBlockBoundsHit();
        const float maxFall =
            movement_->currentSettings ? movement_->currentSettings->characterMaxFallSpeed : 0.f;
        movement_->currentVelocityY = std::clamp(movement_->currentVelocityY, -std::max(maxFall, 0.f), 0.f);
        movement_->nearGameBounds = true;
    } else {
        movement_->nearGameBounds = false;
    }
}

void Character::UpdatePosition() {
    // One evaluation per component: each advances the speed lerp.
    const VelocityInputs velocityInputs = ReadVelocityInputs();
    const float x = EvaluateVelocity(velocityInputs).x;
    const float y = EvaluateVelocity(velocityInputs).y;
    const float z = EvaluateVelocity(velocityInputs).z;
    const float scale = engine::Time::fixedDeltaTime() * kStepsPerSecond;
    if (rigidbody) rigidbody->SetVelocity(glm::vec3(x, y, z * GetCurrentZSpeedModification()) * scale);
    movement_->previousPosition = transform().position();
}

glm::vec3 Character::GetCurrentVelocity() {
    return EvaluateVelocity(ReadVelocityInputs());
}

Character::VelocityInputs Character::ReadVelocityInputs() {
    VelocityInputs inputs;
    inputs.raw = GetCurrentVelocityRaw();
    const CharacterBehaviour* behaviour = GetCurrentBehaviour();
    inputs.useRaw = behaviour && behaviour->UseRawVelocity();
    if (inputs.useRaw) return inputs;
    const float length = glm::length(inputs.raw);
    // Standing still has no direction: no velocity rather than NaN.
    inputs.moves = length > 0.f;
    if (inputs.moves) inputs.direction = inputs.raw / length;
    inputs.modification = GetCurrentDirectionSpeedModification();
    return inputs;
}

glm::vec3 Character::EvaluateVelocity(const VelocityInputs& inputs) {
    if (inputs.useRaw) return inputs.raw;
    const float speed = AdvanceSpeedLerp(inputs.modification);
    return inputs.moves ? inputs.direction * speed : glm::vec3(0.f);
}

glm::vec3 Character::GetCurrentVelocityRaw() const {
    return {0.f, movement_->currentVelocityY, movement_->currentVelocityZ};
}

float Character::GetCurrentSpeed() {
    return AdvanceSpeedLerp(GetCurrentDirectionSpeedModification());
}

float Character::AdvanceSpeedLerp(float modification) {
    const float target = movement_->currentSettings ? movement_->currentSettings->characterDefaultSpeed : 0.f;
    movement_->currentSpeed += (target - movement_->currentSpeed) * kSpeedLerp;
    return modification * movement_->currentSpeed;
}

float Character::GetVelocityCos() {
    return VelocityCos(ReadVelocityInputs());
}

float Character::VelocityCos(const VelocityInputs& inputs) {
    const glm::vec3 velocity = EvaluateVelocity(inputs);
    const float length = glm::length(velocity);
    // No velocity counts as straight ahead.
    return length > 0.f ? velocity.z / length : 1.f;
}

float Character::GetRotationCos() const {
    return std::cos(glm::radians(movement_->targetRotationX));
}

float Character::GetGroundParallelVelocity() const {
    const float speed = movement_->currentSettings ? movement_->currentSettings->characterDefaultSpeed : 0.f;
    return -Movement::Sign(movement_->groundHit.normal.z) *
           Movement::SlopeTangent(movement_->groundHit.normal) * speed;
}

float Character::GetDistanceAboveGround() const {
    const glm::vec3 position = transform().position();
    physics::RaycastHit hit;
    if (!physics::Raycast(position, kDown, hit, kHeightReach, GroundMask(), physics::QueryTriggers::Ignore))
        return position.y;
    return position.y - hit.point.y;
}

void Character::RayCastDrum() {
    if (Drum* drum = Contact::CastLandingDrum(transform().position(), movement_->drumHit))
        drum->OnInteractionWithCharacter(*this);
}

void Character::ChangePositionX(float neededX) {
    MoveXInPhysicsStep(neededX - transform().position().x, kChangePositionXTime);
}

void Character::MoveXInPhysicsStep(float distance, float duration) {
    positionXMove.distance = distance;
    positionXMove.remaining = std::max(duration, 0.f);
    positionXMove.active = true;
}

void Character::SetColliderSettingsToGlider() {
    if (!collider) return;
    collider->SetEnabled(false);
    collider->SetRadius(1.2f);
    collider->SetHeight(3.5f);
    collider->SetCenter({0.f, 0.7f, -1.f});
    if (rigidbody) rigidbody->SetCollisionDetectionMode(physics::CollisionDetectionMode::Discrete);
    collider->SetEnabled(true);
}

void Character::SetColliderSettingsToDriver() {
    if (!collider) return;
    collider->SetEnabled(false);
    collider->SetRadius(0.95f);
    collider->SetHeight(0.f);  // the capsule keeps at least its two caps: a sphere
    collider->SetCenter({0.f, 0.7f, 0.f});
    if (rigidbody)
        rigidbody->SetCollisionDetectionMode(physics::CollisionDetectionMode::ContinuousSpeculative);
    collider->SetEnabled(true);
}

void Character::UpdateColliderSettings() {
    if (vehicleType == CharacterVehicleType::Glider)
        SetColliderSettingsToGlider();
    else
        SetColliderSettingsToDriver();
}

float Character::GetCurrentDirectionSpeedModification() const {
    float product = 1.f;
    for (const SpeedModification* m : movement_->directionSpeedModifications) product *= m->currentValue;
    return product;
}

float Character::GetCurrentZSpeedModification() const {
    float product = 1.f;
    for (const SpeedModification* m : movement_->zSpeedModifications) product *= m->currentValue;
    return product;
}

float Character::GetCurrentAllSpeedModification() const {
    return GetCurrentDirectionSpeedModification() * GetCurrentZSpeedModification();
}

void Character::InitMovement() {
    const Settings::Application& settings = Managers::SettingsManager::settings();
    movement_->baseSpeedMod = SpeedModification(settings.baseSpeedMod);
    movement_->boostSpeedMod = SpeedModification(settings.boostSpeedMod);
    movement_->rideSpeedMod = SpeedModification(settings.rideSpeedMod);
    movement_->fallSpeedModGame = SpeedModification(settings.fallSpeedModGame);
    movement_->fallSpeedModFinish = SpeedModification(settings.fallSpeedModFinish);
    movement_->controlSpeedMod = SpeedModification(settings.controlSpeedMod);
    movement_->stuckSpeedMod = SpeedModification(settings.stuckSpeedMod);
    movement_->directionSpeedModifications = {&movement_->rideSpeedMod, &movement_->fallSpeedModGame,
                                              &movement_->fallSpeedModFinish, &movement_->controlSpeedMod};
    movement_->zSpeedModifications = {&movement_->boostSpeedMod, &movement_->baseSpeedMod,
                                      &movement_->stuckSpeedMod};
}

void Character::ResetMovement() {
    movement_->currentSpeed = 0.f;
    for (SpeedModification* m : movement_->directionSpeedModifications) m->Reset();
    for (SpeedModification* m : movement_->zSpeedModifications) m->Reset();
    movement_->targetRotationX = 0.f;
    movement_->targetPositionX = transform().position().x;
    movement_->previousRotationX = 0.f;
    movement_->currentVelocityY = 0.f;
    movement_->previousVelocityY = 0.f;
    movement_->targetHeight = 0.f;
    movement_->fallSpeedModFinish.currentValue = 1.f;
    movement_->isGrounded = movement_->isGroundedPrevious = false;
    movement_->nearGameBounds = false;
    positionXMove = {};
    UpdateRotation();
    UpdateGrounding();
}

}  // namespace Tavrin::Application::Entities
