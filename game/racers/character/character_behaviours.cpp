/*
 * Works out, one physics step at a time, a racer's vertical velocity, pitch and speed multipliers.
 * Character::UpdateMovement casts the ground ray first, then asks the current state for velocity,
 * multipliers and rotation, in that order, so the formulas here read fresh ground flags and
 * rotation sees the new velocity. Results go into the racer's movement state, from which
 * Character::UpdatePosition builds the rigidbody velocity. The base class holds the shared
 * formulas, and the variants for running, gliding, parachuting and the finish override single
 * steps of them.
 */
#include "game/racers/character/character_behaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "game/phases/states_manager.h"
#include "game/racers/character/character_states.h"
#include "game/racers/character/movement_math.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/control.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Entities {

namespace {

using Movement::Lerp;

// Hold2Fly: how strongly the remaining climb to the up-speed limit scales the thrust.
constexpr float kThrustFade = 0.1f;
// Drag2ChangeHeight: target height per dragged pixel, and the pull toward it per step.
constexpr float kHeightPerPixel = 0.15f;
constexpr float kHeightPull = 0.3f;
// Drag2ChangeDirection: the pull toward the velocity the power bar points at, per step.
constexpr float kDirectionPull = 0.15f;
// How fast the soft limits pull an over-limit velocity back, per second.
constexpr float kSoftLimitRate = 5.f;
// Drag2ChangeHeight pitch: degrees per unit above the target height, and its bound.
constexpr float kHeightPitchFactor = 1.3f;
constexpr float kMaxHeightPitch = 45.f;
// Gravity on the tutorial level after the finish.
constexpr float kTutorialFinishGravity = 0.5f;

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
constexpr glm::vec3 kForward{0.f, 0.f, 1.f};

// For rates given per second; the factors tuned per step use kTunedStep or a plain constant
// instead.
float StepTime() {
    return engine::Time::fixedDeltaTime();
}

// A racer that hardly advanced while under way loses its stuck multiplier at once; it grows back
// at its own rate.
void CheckStuck(Character& host) {
    constexpr float kStuckDistance = 0.015f;
    constexpr float kStuckMinValue = 0.05f;
    constexpr float kStuckMinBase = 0.2f;
    // previousPosition is written by UpdatePosition, later in the step, so this compares two
    // successive steps. The base check keeps the slow race start from counting as stuck. The stuck
    // check leaves a multiplier just set to 0 alone until it has regrown past 0.05; without it the
    // racer would be held at 0 while still slow.
    if (std::abs(host.movement().previousPosition.z - host.GetPositionZ()) < kStuckDistance &&
        host.movement().stuckSpeedMod.currentValue > kStuckMinValue &&
        host.movement().baseSpeedMod.currentValue > kStuckMinBase)
        host.movement().stuckSpeedMod.currentValue = 0.f;
}

}  // namespace

// Needs linkedState and its host to be set, so link a behaviour before calling its methods.
Character& Character::CharacterBehaviour::host() const {
    return *linkedState->host;
}

// With a limit of 30, a climb at 10 gives (30 - 10) * 0.1 = 2, while a fall at -20 gives 5. Above
// the limit the result is negative and the thrust pushes down.
float Character::CharacterBehaviour::GetVerticalVelocityModification() {
    const Character& h = host();
    return (h.movement().currentSettings->characterMaxUpSpeed - h.movement().currentVelocityY) * kThrustFade;
}

void Character::CharacterBehaviour::CalculateTargetRotation() {
    Character& h = host();
    // A slope rising ahead has a normal leaning back (n.z < 0), so a 20 degree climb gives -20,
    // nose up.
    if (h.movement().isGrounded && !h.isControlled) {
        const glm::vec3 n = h.movement().groundHit.normal;
        h.movement().targetRotationX = Movement::Angle(kUp, n) * Movement::Sign(n.z);
    } else if (h.isControlled && h.GetControllType() == CharacterControlType::Drag2ChangeHeight) {
        // Ten units above the target height gives 13 degrees nose down; forty would give 52 and is
        // held at 45.
        h.movement().targetRotationX =
            std::clamp((h.GetPositionY() - h.movement().targetHeight) * kHeightPitchFactor, -kMaxHeightPitch,
                       kMaxHeightPitch);
    } else {
        // In the air the nose follows the flight path: climbing at 30 degrees gives -30.
        // GetCurrentVelocity also advances the speed lerp unless the behaviour uses raw velocity,
        // so an extra call here changes the racer's speed.
        h.movement().targetRotationX = -Movement::Angle(kForward, h.GetCurrentVelocity()) *
                                       Movement::Sign(h.movement().currentVelocityY);
    }
}

void Character::CharacterBehaviour::CalculateVelocityToControl() {
    Character& h = host();
    const Settings::CharacterSettings& s = *h.movement().currentSettings;
    // The factors are per step, as tuned; they do not follow the step length.
    switch (GetControllType()) {
        case CharacterControlType::Hold2Fly:
            // With an up power of 50 and a modification of 2, one step adds 50 * 2 * 0.02 = 2.
            h.movement().currentVelocityY +=
                s.characterUpPower * GetVerticalVelocityModification() * kTunedStep;
            break;
        case CharacterControlType::Drag2ChangeHeight:
            h.movement().targetHeight += Control::GetControlDelta().y * kHeightPerPixel;
            // The height still to go serves as the wanted velocity, so the racer slows as it
            // arrives: from rest, 10 units below the target, the first step gives 3.
            h.movement().currentVelocityY = Lerp(h.movement().currentVelocityY,
                                                 h.movement().targetHeight - h.GetPositionY(), kHeightPull);
            break;
        case CharacterControlType::Drag2ChangeDirection: {
            // Power 0 aims at the full fall speed and 1 at the full climb; with limits of 20 and
            // 30, power 0.5 aims at 5.
            const float aimed = Lerp(-s.characterMaxFallSpeed, s.characterMaxUpSpeed, Control::scalePower);
            h.movement().currentVelocityY = Lerp(h.movement().previousVelocityY, aimed, kDirectionPull);
            if (h.movement().isGrounded) {
                // On the ground the slope's own velocity is the floor, so aiming down cannot drive
                // the racer into it.
                h.movement().currentVelocityY =
                    std::max(h.movement().currentVelocityY, h.GetGroundParallelVelocity());
                Control::CalculateScaleRelativeToPlayer();
            }
            break;
        }
    }
}

void Character::CharacterBehaviour::CalculateVelocityToGravity() {
    Character& h = host();
    // A gravity of 40 takes 0.8 off per step. The soft limits are not applied here but by
    // UpdateFlyVerticalVelocity afterwards.
    float gravity = h.movement().currentSettings->characterGravity * kTunedStep;
    if (h.isFinished && Managers::LevelsManager::IsTutorialLevel()) gravity *= kTutorialFinishGravity;
    h.movement().currentVelocityY -= gravity;
}

CharacterControlType Character::CharacterBehaviour::GetControllType() const {
    return host().GetControllType();
}

void Character::CharacterBehaviour::UpdateVelocity() {
    Character& h = host();
    // The helpers below dereference currentSettings without a check, so this return has to come
    // first.
    if (h.movement().currentSettings == nullptr) return;
    // Must be saved before the branches change the velocity: Drag2ChangeDirection eases from this
    // value.
    h.movement().previousVelocityY = h.movement().currentVelocityY;
    h.movement().currentVelocityZ = h.movement().currentSettings->characterDefaultSpeed;
    // A controlled racer takes the air branch even while grounded, which lets thrust lift it off
    // the slope.
    if (!h.movement().isGrounded || h.isControlled)
        UpdateFlyVerticalVelocity();
    else
        UpdateGroundVelocity();
}

void Character::CharacterBehaviour::UpdateFlyVerticalVelocity() {
    if (host().isControlled)
        CalculateVelocityToControl();
    else
        CalculateVelocityToGravity();
    ApplySoftLimits();
}

void Character::CharacterBehaviour::ApplySoftLimits() {
    Character& h = host();
    const Settings::CharacterSettings& s = *h.movement().currentSettings;
    // At a 0.02 s step this is 0.1: with a limit of 30, a velocity of 40 drops to 39, then 38.1.
    // The limit is approached rather than cut to, so a sudden lift fades over several steps.
    const float t = StepTime() * kSoftLimitRate;
    if (h.movement().currentVelocityY > s.characterMaxUpSpeed)
        h.movement().currentVelocityY = Lerp(h.movement().currentVelocityY, s.characterMaxUpSpeed, t);
    else if (h.movement().currentVelocityY < -s.characterMaxFallSpeed)
        h.movement().currentVelocityY = Lerp(h.movement().currentVelocityY, -s.characterMaxFallSpeed, t);
}

void Character::CharacterBehaviour::UpdateGroundVelocity() {
    Character& h = host();
    float velocityY = h.GetGroundParallelVelocity();
    if (!h.movement().isGroundedPrevious && !h.isFinished) {
        h.Grounded();
        // currentVelocityY still holds the velocity before touch-down, which the glider's hook
        // compares with the new one; storing velocityY any earlier would hide a hard landing.
        OnGrounded(velocityY);
    }
    h.movement().currentVelocityY = velocityY;
}

void Character::CharacterBehaviour::UpdateRotation() {
    Character& h = host();
    CalculateTargetRotation();
    // Eases from the stored pitch, not the transform's: at 0.25, going from 0 to 20 gives 5, then
    // 8.75.
    const float r = Movement::LerpAngle(h.movement().previousRotationX, h.movement().targetRotationX,
                                        GetRotationInterpolationSpeed());
    h.SetRotationX(r);
    h.movement().previousRotationX = r;
}

void Character::CharacterBehaviour::UpdateSpeedModification() {
    Character& h = host();
    CheckStuck(h);
    const bool game = Managers::StatesManager::IsGlobalStateGame();
    h.movement().rideSpeedMod.isAccelerate = h.movement().isGrounded && game;
    h.movement().controlSpeedMod.isAccelerate = h.isControlled && game;
    const float dt = StepTime();
    for (SpeedModification* m :
         {&h.movement().baseSpeedMod, &h.movement().boostSpeedMod, &h.movement().rideSpeedMod,
          &h.movement().controlSpeedMod, &h.movement().stuckSpeedMod})
        m->UpdateValue(dt, 1.f);
    // Outside the game state this multiplier keeps its last value here.
    if (game) UpdateFallSpeedModification(h.movement().fallSpeedModGame);
}

void Character::CharacterBehaviour::UpdateFallSpeedModification(SpeedModification& modification) {
    Character& h = host();
    const float k =
        h.movement().currentVelocityY > 0.f ? modification.deacceleration : modification.acceleration;
    // Level flight has cosine 1 and gives 1. At 60 degrees the cosine is 0.5: a climb with factor
    // 0.8 gives 0.6, a dive with factor 1 gives 1.5. The old value is overwritten, not
    // accumulated.
    modification.currentValue =
        1.f - (1.f - h.GetVelocityCos()) * k * Movement::Sign(h.movement().currentVelocityY);
    modification.UpdateValue(StepTime(), 0.f);
}

void Character::CharacterBehaviour::SettleSpeedModifications() {
    Character& h = host();
    // baseSpeedMod is left out because the two finish behaviours treat it differently. At 0.02 a
    // boost of 2 becomes 1.98 after one step.
    for (SpeedModification* m :
         {&h.movement().boostSpeedMod, &h.movement().controlSpeedMod, &h.movement().rideSpeedMod,
          &h.movement().fallSpeedModGame, &h.movement().stuckSpeedMod})
        m->LerpValue(1.f, kSettleFactor);
    UpdateFallSpeedModification(h.movement().fallSpeedModFinish);
}

// ---- On foot ----

void Character::CharacterBehaviourDriver::OnControllingStarted() {
    Character& h = host();
    if (h.movement().baseSpeedMod.currentValue > kJumpMinBaseSpeed && h.isAlive) {
        bool jumped = false;
        // Both flags are needed, so a press on the very step of touch-down falls through to the
        // double jump.
        if (h.movement().isGrounded && h.movement().isGroundedPrevious) {
            h.movement().isGrounded = false;
            // The velocity is set, not added, so slope or fall speed does not alter the jump.
            h.movement().currentVelocityY = jumpPower;
            jumped = true;
        } else if (h.movement().isDoubleJumpAvailable) {
            h.movement().isDoubleJumpAvailable = false;
            h.movement().currentVelocityY = doubleJumpPower;
            jumped = true;
        }
        if (jumped) {
            if (h.driver) h.driver->OnJumped();
            linkedState->MoveToState<Fly>();
        }
    }
    // The release fires later, when the state change may already have replaced this behaviour, so
    // the lambda captures the racer and not this. It is scheduled even if no jump happened.
    Character* racer = &h;
    h.Sequence({h.Delay(kControlReleaseDelay, [racer] { racer->isControlled = false; })});
}

void Character::CharacterBehaviourDriver::CalculateTargetRotation() {
    // Keeps the runner upright on slopes; MagnetizeToGround then divides by a cosine of 1 and
    // holds it at exactly distanceAboveGround.
    host().movement().targetRotationX = 0.f;
}

void Character::CharacterBehaviourDriver::UpdateVelocity() {
    Character& h = host();
    if (!h.isAlive || h.movement().currentSettings == nullptr) return;
    h.movement().previousVelocityY = h.movement().currentVelocityY;
    h.movement().currentVelocityZ = h.movement().currentSettings->characterDefaultSpeed;
    // Control gives no thrust on foot: the ground holds the racer, or gravity pulls it.
    if (h.movement().isGrounded)
        UpdateGroundVelocity();
    else
        UpdateFlyVerticalVelocity();
}

void Character::CharacterBehaviourDriver::UpdateSpeedModification() {
    CharacterBehaviour::UpdateSpeedModification();
    Character& h = host();
    // Must follow the base update, which recomputes these. Raw velocity skips the three
    // multipliers on foot, so they matter to GetCurrentSpeed and to the behaviour that comes next.
    h.movement().fallSpeedModGame.currentValue = std::max(h.movement().fallSpeedModGame.currentValue, 1.f);
    h.movement().controlSpeedMod.currentValue = 1.f;
    h.movement().rideSpeedMod.currentValue = 1.f;
}

// ---- Glider ----

void Character::CharacterBehaviourGlider::OnGrounded(float& velocityY) {
    Character& h = host();
    // Falling at -25 onto flat ground is a change of 25, so the racer leaves at +10; at -15 it
    // simply lands.
    if (std::abs(velocityY - h.movement().currentVelocityY) > kBounceThreshold) {
        velocityY += kBounceVelocity;
        // The next ground ray copies this into isGroundedPrevious, so the landing after the bounce
        // counts as a new touch-down.
        h.movement().isGrounded = false;
    }
}

// ---- Parachute ----

void Character::CharacterBehaviourParachute::CalculateTargetRotation() {
    CharacterBehaviour::CalculateTargetRotation();
    Character& h = host();
    // Positive is nose down, so uncontrolled descents level out at 0 while an uphill -20 stays.
    if (!h.isControlled) h.movement().targetRotationX = std::min(h.movement().targetRotationX, 0.f);
}

void Character::CharacterBehaviourParachute::CalculateVelocityToControl() {
    CharacterBehaviour::CalculateVelocityToControl();
    Character& h = host();
    if (h.movement().isGrounded)
        h.movement().currentVelocityY =
            std::max(h.movement().currentVelocityY, h.GetGroundParallelVelocity());
}

// ---- Finish glide ----

void Character::CharacterBehaviourFinish::OnLinkedStateEnter() {
    Character& h = host();
    // Raised before the lift is added, so a fall cannot eat it: -12 becomes 2, then 17, or 7 for a
    // glider high up.
    h.movement().currentVelocityY = std::max(h.movement().currentVelocityY, kEnterMinVelocityY);
    h.movement().targetPositionX = 0.f;
    const bool highOnGlider =
        h.vehicleType == CharacterVehicleType::Glider && h.GetDistanceAboveGround() > kHighAboveGround;
    h.movement().currentVelocityY += highOnGlider ? kEnterLiftHigh : kEnterLiftLow;
    // Hands the lifted velocity to the rigidbody at once, so it has to come after the changes
    // above.
    h.UpdatePosition();
}

void Character::CharacterBehaviourFinish::CalculateTargetRotation() {
    CharacterBehaviourGlider::CalculateTargetRotation();
    // A level glide targets -35, and a 20 degree dive -15.
    host().movement().targetRotationX += kPitchOffset;
}

void Character::CharacterBehaviourFinish::UpdateRotation() {
    // Clears yaw and roll; the pitch easing is not restarted, because it continues from
    // previousRotationX.
    host().SetRotation(0.f, 0.f, 0.f);
    CharacterBehaviourGlider::UpdateRotation();
}

void Character::CharacterBehaviourFinish::UpdateSpeedModification() {
    // The base multiplier keeps its normal progress, but the stuck check of the base version is
    // not run after the finish.
    host().movement().baseSpeedMod.UpdateValue(StepTime(), 1.f);
    SettleSpeedModifications();
}

// ---- Jetpack flight ----

void Character::CharacterBehaviourFinishJetpack::OnLinkedStateEnter() {
    Character& h = host();
    const Settings::Application& settings = Managers::SettingsManager::settings();
    h.movement().targetPositionX = h.GetPositionX();
    // Swaps the speed limits, gravity and up power that the inherited formulas read from
    // currentSettings.
    h.movement().currentSettings = &settings.finishSettings;
    h.movement().currentVelocityY = settings.jetpackStartVelocity.y;
    // Holds until the next UpdateVelocity, which puts characterDefaultSpeed of the finish settings
    // in its place.
    h.movement().currentVelocityZ = settings.jetpackStartVelocity.z;
}

}  // namespace Tavrin::Application::Entities
