#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/tween/sequence.h"
#include "framework/core/state.h"
#include "game/racers/character/character.h"

namespace Tavrin::Application::Entities {

// Base of the racer's ten states. Every enter makes a fresh movement behaviour of the class that
// GetBehaviour names (by the racer's vehicle) and links it to this state; the physics step's
// velocity, rotation and speed-modifier updates go through the state to that behaviour.
class Character::CharacterState : public Tavrin::State {
  public:
    // The behaviour classes a state can make.
    enum class BehaviourClass : std::int32_t {
        Base = 0,  // CharacterBehaviour
        Driver,
        Glider,
        Parachute,
        Finish,
        FinishJetpack,
    };
    static constexpr std::size_t kBehaviourClassCount = 6;

    CharacterState();
    ~CharacterState() override;

    // GetBehaviour, a fresh behaviour linked to this state, the framework enter, then the
    // behaviour's OnLinkedStateEnter.
    void OnEnter(State* previousState) override;
    // The framework exit, then the behaviour's OnLinkedStateExit.
    void OnExit(State* nextState) override;

    // Control: the behaviour's, then (start) targetHeight = y + 1.5.
    virtual void OnControllingStarted();
    virtual void OnControllingStopped();
    // The rider's OnGrounded.
    virtual void OnGrounded();
    // Contact hooks; empty in every state.
    virtual void OnInteraction(engine::physics::Collider& /*collider*/) {}
    virtual void OnCollision(const engine::physics::Collision& /*collision*/) {}
    virtual void OnTrigger(engine::physics::Collider& /*other*/) {}
    // By the racer's vehicle type: None → Driver, Glider, Parachute; any other value → Base.
    virtual BehaviourClass GetBehaviour() const;
    // The jetpack flight, the player's own included; asked every frame by the camera.
    virtual bool IsJetpack() const { return false; }
    // Forwarded to the behaviour.
    virtual void UpdateVelocity();
    virtual void UpdateRotation();
    virtual void UpdateSpeedModification();

    // Switches the host's machine by state name, so a Player or Bot state of that name is used.
    template <class S>
    void MoveToState() {
        host->GetCharacterStateMachine().ChangeState<S>();
    }

    // A behaviour of that class, made anew (constructed fresh in storage this state made with
    // it, so entering allocates nothing).
    CharacterBehaviour& MakeBehaviour(BehaviourClass type);

    Character* host = nullptr;
    CharacterBehaviour* currentBehaviour = nullptr;

  private:
    std::array<std::unique_ptr<CharacterBehaviour>, kBehaviourClassCount> behaviours_;
};

class Character::Idle : public CharacterState {
  public:
    void UpdateVelocity() override {}
    void UpdateSpeedModification() override {}
};

class Character::Fall : public CharacterState {
  public:
    void OnEnter(State* previousState) override;
    void Update() override;  // to Run when grounded
    void OnControllingStarted() override;
};

class Character::Run : public CharacterState {
  public:
    void OnEnter(State* previousState) override;
    void OnExit(State* nextState) override;
    void Update() override;  // to Fall when airborne
    void OnControllingStarted() override;
};

class Character::Fly : public CharacterState {
  public:
    static constexpr std::string_view controlDelaySequenceName = "control.delay";
    static constexpr float controlDelayTime = 0.f;

    void OnEnter(State* previousState) override;
    void OnExit(State* nextState) override;
    void OnControllingStopped() override;
};

class Character::Boost : public CharacterState {
  public:
    static constexpr float boostTime = 2.f;

    void OnEnter(State* previousState) override;
    void OnControllingStarted() override;
    void OnControllingStopped() override;

    engine::tween::Sequence boostSequence;

  private:
    void OnBoostEnd();
};

class Character::MechanicTransition : public CharacterState {
  public:
    static constexpr glm::vec3 driverWithoutVehiclePos{0.f, -1.3f, 1.2f};

    void OnEnter(State* previousState) override;
    // Cancels the pending timer so it cannot cut a later state short.
    void OnExit(State* nextState) override;
    void UpdateVelocity() override {}
    void OnControllingStarted() override {}
    // The rider to its local position over `time` seconds (at once for 0), then its start
    // transform is saved.
    virtual void ChangeDriverPosition(const glm::vec3& position, float time);

    engine::tween::Sequence transitionSequence;
};

class Character::Finished : public CharacterState {
  public:
    void OnEnter(State* previousState) override;
    BehaviourClass GetBehaviour() const override { return BehaviourClass::Finish; }
    void UpdateVelocity() override;  // to Landed once grounded
};

class Character::Jetpack : public CharacterState {
  public:
    // Steering bounds and factors of the flight.
    static constexpr float kSteerLimit = 14.f;
    static constexpr float kSteerFactor = 0.09f;
    static constexpr float kSteerLerp = 0.1f;
    static constexpr float kRollFactor = 5.f;

    void OnEnter(State* previousState) override;
    BehaviourClass GetBehaviour() const override { return BehaviourClass::FinishJetpack; }
    bool IsJetpack() const override { return true; }
    void UpdateVelocity() override;  // steering, and to Landed once grounded
    // The sideways steering by the pointer's drag.
    virtual void UpdateControl();
};

class Character::Landed : public CharacterState {
  public:
    void OnEnter(State* previousState) override;
    void UpdateVelocity() override {}
    void UpdateSpeedModification() override {}
    void OnControllingStarted() override {}
};

class Character::Losed : public CharacterState {
  public:
    void OnEnter(State* previousState) override;
    void UpdateSpeedModification() override;
    void UpdateRotation() override {}
    virtual void LoseOnGlider();
    virtual void LoseOnDriver();
    virtual void LoseOnParachute();
};

}  // namespace Tavrin::Application::Entities
