#pragma once

#include "game/racers/character/character.h"
#include "game/racers/character/speed_modification.h"

namespace Tavrin::Application::Entities {

// How a racer moves while one state is current: vertical velocity under control and gravity,
// pitch, and the speed multipliers. A state makes a fresh one on every enter; it keeps nothing but
// its link, so every formula reads and writes the racer (the linked state's host).
class Character::CharacterBehaviour {
  public:
    // Length of a step the per-step factors of control and gravity were tuned for.
    static constexpr float kTunedStep = 0.02f;
    // How far the pitch moves toward its target each step.
    static constexpr float kRotationInterpolationSpeed = 0.25f;
    // Per-step pull of the multipliers toward 1 after the finish.
    static constexpr float kSettleFactor = 0.02f;

    CharacterBehaviour() = default;
    virtual ~CharacterBehaviour() = default;
    CharacterBehaviour(const CharacterBehaviour&) = delete;
    CharacterBehaviour& operator=(const CharacterBehaviour&) = delete;

    virtual void OnLinkedStateEnter() {}
    virtual void OnLinkedStateExit() {}
    virtual void OnControllingStarted() {}
    virtual void OnControllingStopped() {}
    // On the step of touch-down, with the ground-parallel vertical velocity the racer is about to
    // take; may change it.
    virtual void OnGrounded(float& /*velocityY*/) {}
    // Scales the hold-to-fly thrust: fades to 0 as the climb nears the up-speed limit.
    virtual float GetVerticalVelocityModification();
    // Writes the racer's targetRotationX (degrees, positive pitches the nose down).
    virtual void CalculateTargetRotation();
    // One step of the control mode on the racer's vertical velocity.
    virtual void CalculateVelocityToControl();
    // One step of gravity, then the soft speed limits.
    virtual void CalculateVelocityToGravity();
    // The mode the velocity formula uses: the racer's.
    virtual CharacterControlType GetControllType() const;
    // True: the velocity is (0, vy, vz) as is; false: only its direction counts and the speed
    // multipliers set its length.
    virtual bool UseRawVelocity() const { return false; }
    virtual bool IsFlyAvailable() const { return true; }
    virtual float GetRotationInterpolationSpeed() const { return kRotationInterpolationSpeed; }
    virtual void UpdateVelocity();
    // The air branch: control or gravity, then the soft limits.
    virtual void UpdateFlyVerticalVelocity();
    virtual void UpdateRotation();
    virtual void UpdateSpeedModification();
    // The multiplier from the flight angle: above 1 diving, below 1 climbing, clamped.
    virtual void UpdateFallSpeedModification(SpeedModification& modification);

    CharacterState* linkedState = nullptr;

  protected:
    Character& host() const;
    // The ground branch: the ground-parallel velocity, with the touch-down hooks on its first step.
    void UpdateGroundVelocity();
    // The soft limits toward characterMaxUpSpeed / -characterMaxFallSpeed.
    void ApplySoftLimits();
    // After the finish: boost, control, ride, fallGame and stuck pulled toward 1, then the finish
    // fall multiplier.
    void SettleSpeedModifications();
};

// On foot: runs on the ground, jumps on a press, never flies.
class Character::CharacterBehaviourDriver : public CharacterBehaviour {
  public:
    // The race start's base multiplier: a press before it has grown past this does not jump.
    static constexpr float kJumpMinBaseSpeed = 0.3f;
    // A press counts as control this long, then lets go by itself.
    static constexpr float kControlReleaseDelay = 0.1f;

    void OnControllingStarted() override;
    void CalculateTargetRotation() override;
    void CalculateVelocityToControl() override { CalculateVelocityToGravity(); }
    bool UseRawVelocity() const override { return true; }
    bool IsFlyAvailable() const override { return false; }
    void UpdateVelocity() override;
    void UpdateSpeedModification() override;
};

// On a glider: a hard landing bounces off.
class Character::CharacterBehaviourGlider : public CharacterBehaviour {
  public:
    // A touch-down changing the vertical velocity by more than this bounces.
    static constexpr float kBounceThreshold = 20.f;
    static constexpr float kBounceVelocity = 10.f;

    void OnGrounded(float& velocityY) override;
};

// Under a parachute: constant thrust, never pitches up on its own.
class Character::CharacterBehaviourParachute : public CharacterBehaviour {
  public:
    float GetVerticalVelocityModification() override { return 1.f; }
    void CalculateTargetRotation() override;
    void CalculateVelocityToControl() override;
    CharacterControlType GetControllType() const override { return CharacterControlType::Hold2Fly; }
    bool UseRawVelocity() const override { return true; }
};

// The glide after the finish line: a lift on entry, nose down, the multipliers settle to 1.
class Character::CharacterBehaviourFinish : public CharacterBehaviourGlider {
  public:
    static constexpr float kEnterMinVelocityY = 2.f;
    // Above this height on a glider the entry lift is small.
    static constexpr float kHighAboveGround = 10.f;
    static constexpr float kEnterLiftHigh = 5.f;
    static constexpr float kEnterLiftLow = 15.f;
    static constexpr float kPitchOffset = -35.f;
    static constexpr float kFinishRotationInterpolationSpeed = 0.1f;

    void OnLinkedStateEnter() override;
    void CalculateTargetRotation() override;
    float GetRotationInterpolationSpeed() const override { return kFinishRotationInterpolationSpeed; }
    void UpdateRotation() override;
    void UpdateSpeedModification() override;
};

// The slow-motion jetpack flight after the power bar: the finish constants, constant thrust; the
// base multiplier belongs to the jetpack's own tween.
class Character::CharacterBehaviourFinishJetpack : public CharacterBehaviourGlider {
  public:
    void OnLinkedStateEnter() override;
    float GetVerticalVelocityModification() override { return 1.f; }
    void UpdateSpeedModification() override { SettleSpeedModifications(); }
};

}  // namespace Tavrin::Application::Entities
