/*
 * Drives a racer through its movement states, from running, falling and flying to boosting,
 * vehicle changes, finishing and losing. On entry a state builds a behaviour chosen by vehicle or
 * by the state itself, links it and forwards velocity, rotation and speed updates to it. States
 * talk to each other through flags and velocities on the shared host, such as isControlled,
 * isBoosted, isAlive and currentVelocityY. Overrides call the base enter first, because it sets
 * the behaviour that later calls rely on. Changes of state come from ground checks, pointer input
 * or tween timers, and a timer may need cancelling or guarding once its state is left.
 */
#include "game/racers/character/character_states.h"

#include <algorithm>
#include <memory>

#include <glm/common.hpp>

#include "engine/core/random.h"
#include "game/phases/states_manager.h"
#include "game/racers/character/character_behaviours.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/character/parts/glider.h"
#include "game/racers/character/parts/jet_pack.h"
#include "game/racers/control.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/settings/character_settings.h"

namespace Tavrin::Application::Entities {

namespace {

using Managers::StatesManager;
using BehaviourClass = Character::CharacterState::BehaviourClass;

// How high above the racer a started control aims for the height-drag mode.
constexpr float kControlTargetHeight = 1.5f;
// Entering Fly lifts the racer a little.
constexpr float kFlyEnterLift = 2.f;
// A parachute opens with an upward kick during the race.
constexpr float kParachuteOpenVelocity = 35.f;
// Seconds the rider takes to move into a glider's seat during the race; outside it the move is
// immediate.
constexpr float kDriverToSeatTime = 1.f;
// The jetpack's speed ramp: up to the target, then back down to the default maximum.
constexpr float kJetpackSpeedUpTime = 0.2f;
constexpr float kJetpackSpeedDownTime = 3.f;
// A glider lost in the air spins this much (degrees per axis) over this long.
constexpr int kSpinMinDegrees = 270;
constexpr int kSpinMaxDegrees = 1080;  // excluded
// The duration is drawn once per loss and shared by the three axes, so a larger angle means a
// faster spin.
constexpr float kSpinMinTime = 2.5f;
constexpr float kSpinMaxTime = 3.5f;
// What an explosion, a rocket or a collision does to a glider on loss.
constexpr float kBlastBaseSpeed = 0.6f;
// Kicks are added to the vertical velocity, while the base speeds above and below replace the
// current multiplier.
constexpr float kBlastKick = 25.f;
constexpr float kCollisionBaseSpeed = 0.4f;
constexpr float kCollisionKick = 15.f;
// A lost glider's stuck multiplier fades by this share per physics step.
constexpr float kLostGliderFade = 0.008f;

// Makes behaviour T: fresh on every call, in the storage of the previous one once there is one.
template <class T>
Character::CharacterBehaviour& Renew(std::unique_ptr<Character::CharacterBehaviour>& slot) {
    if (!slot) {
        // First use of the slot is the only time memory is allocated.
        slot = std::make_unique<T>();
    } else {
        // The cast holds only while a slot is used with one T; MakeBehaviour keeps to that by
        // giving each class its own index.
        T* typed = static_cast<T*>(slot.get());
        // Rebuilding in place keeps the address and the slot's ownership but resets the fields, so
        // nothing carries over from the last time the state was active.
        std::destroy_at(typed);
        std::construct_at(typed);
    }
    return *slot;
}

float RandomSign() {
    // A draw of exactly 0.5 counts as positive: 0.5 gives 1, 0.49 gives -1.
    return engine::Random::Value() - 0.5f >= 0.f ? 1.f : -1.f;
}

}  // namespace

// ---- CharacterState ----------------------------------------------------------------------------

Character::CharacterState::CharacterState() : host(ConstructingHost<Character>()) {
    // Every behaviour's storage up front: a racer handed out again mid-race enters states with
    // vehicles it has not used in them before.
    for (std::size_t type = 0; type < kBehaviourClassCount; ++type)
        MakeBehaviour(static_cast<BehaviourClass>(type));
}

// Defined here because destroying the unique_ptr slots needs the complete CharacterBehaviour type.
Character::CharacterState::~CharacterState() = default;

// The reference points into this state's own storage. A second call for the same class rebuilds
// that object, so state read from the earlier one is gone.
Character::CharacterBehaviour& Character::CharacterState::MakeBehaviour(BehaviourClass type) {
    std::unique_ptr<CharacterBehaviour>& slot = behaviours_[static_cast<std::size_t>(type)];
    switch (type) {
        case BehaviourClass::Driver:
            return Renew<CharacterBehaviourDriver>(slot);
        case BehaviourClass::Glider:
            return Renew<CharacterBehaviourGlider>(slot);
        case BehaviourClass::Parachute:
            return Renew<CharacterBehaviourParachute>(slot);
        case BehaviourClass::Finish:
            return Renew<CharacterBehaviourFinish>(slot);
        case BehaviourClass::FinishJetpack:
            return Renew<CharacterBehaviourFinishJetpack>(slot);
        case BehaviourClass::Base:
            break;
    }
    // Base leaves the switch and is built here, in its own slot like the others.
    return Renew<CharacterBehaviour>(behaviours_[static_cast<std::size_t>(BehaviourClass::Base)]);
}

// Finished and Jetpack override this with a fixed class, so the vehicle plays no part in their
// choice.
BehaviourClass Character::CharacterState::GetBehaviour() const {
    switch (host->vehicleType) {
        case CharacterVehicleType::None:
            return BehaviourClass::Driver;
        case CharacterVehicleType::Glider:
            return BehaviourClass::Glider;
        case CharacterVehicleType::Parachute:
            return BehaviourClass::Parachute;
    }
    return BehaviourClass::Base;
}

void Character::CharacterState::OnEnter(State* previousState) {
    // The vehicle type is read at this moment only. Changing it while a state is active leaves the
    // old behaviour in place until a state is entered again.
    CharacterBehaviour& behaviour = MakeBehaviour(GetBehaviour());
    // Link and pointer are set before the framework enter, so code run from there already sees the
    // new behaviour.
    behaviour.linkedState = this;
    currentBehaviour = &behaviour;
    State::OnEnter(previousState);
    behaviour.OnLinkedStateEnter();
}

void Character::CharacterState::OnExit(State* nextState) {
    State::OnExit(nextState);
    // The pointer is kept after the exit and is null only before the first enter, which is what
    // the checks in the forwarding methods cover.
    if (currentBehaviour != nullptr) currentBehaviour->OnLinkedStateExit();
}

void Character::CharacterState::OnControllingStarted() {
    if (currentBehaviour != nullptr) currentBehaviour->OnControllingStarted();
    // Measured from the height at the press: starting at y = 10 aims for 11.5.
    host->movement().targetHeight = host->GetPositionY() + kControlTargetHeight;
}

void Character::CharacterState::OnControllingStopped() {
    if (currentBehaviour != nullptr) currentBehaviour->OnControllingStopped();
}

void Character::CharacterState::OnGrounded() {
    // Goes straight to the rider and not through the behaviour, so it works the same whatever the
    // vehicle.
    if (host->driver != nullptr) host->driver->OnGrounded();
}

void Character::CharacterState::UpdateVelocity() {
    if (currentBehaviour != nullptr) currentBehaviour->UpdateVelocity();
}

void Character::CharacterState::UpdateRotation() {
    if (currentBehaviour != nullptr) currentBehaviour->UpdateRotation();
}

void Character::CharacterState::UpdateSpeedModification() {
    if (currentBehaviour != nullptr) currentBehaviour->UpdateSpeedModification();
}

// ---- Fall, Run, Fly ----------------------------------------------------------------------------

void Character::Fall::OnEnter(State* previousState) {
    CharacterState::OnEnter(previousState);
    // Control is dropped on every fall; Fly turns it back on through its own delay.
    host->isControlled = false;
}

void Character::Fall::Update() {
    CharacterState::Update();
    // Mirrors the check in Run::Update, so the two states hand over to each other as ground
    // contact comes and goes.
    if (host->movement().isGrounded) MoveToState<Run>();
}

void Character::Fall::OnControllingStarted() {
    CharacterState::OnControllingStarted();
    // The behaviour decides whether this vehicle may fly; when it may not, the press changes only
    // what the base call did.
    if (currentBehaviour != nullptr && currentBehaviour->IsFlyAvailable()) MoveToState<Fly>();
}

void Character::Run::OnEnter(State* previousState) {
    CharacterState::OnEnter(previousState);
    // Touching down restores the double jump.
    host->movement().isDoubleJumpAvailable = true;
    host->PlayRunStartSound();
}

void Character::Run::OnExit(State* nextState) {
    CharacterState::OnExit(nextState);
    host->PlayRunStopSound();
}

void Character::Run::Update() {
    CharacterState::Update();
    if (!host->movement().isGrounded) MoveToState<Fall>();
}

void Character::Run::OnControllingStarted() {
    CharacterState::OnControllingStarted();
    if (currentBehaviour != nullptr && currentBehaviour->IsFlyAvailable()) MoveToState<Fly>();
}

void Character::Fly::OnEnter(State* previousState) {
    CharacterState::OnEnter(previousState);
    // The callback captures the racer and not this state, so it needs nothing from the state
    // object when it fires.
    Character* racer = host;
    // The sequence carries a name so that OnExit can find and stop it without keeping a handle.
    racer->Sequence({racer->Name(controlDelaySequenceName),
                     racer->Delay(controlDelayTime, [racer] { racer->isControlled = true; })});
    // Added to the vertical velocity, not to the position: falling at -5 becomes -3, so a fast
    // fall is softened but not reversed.
    racer->movement().currentVelocityY += kFlyEnterLift;
    racer->PlayFlyStartSound();
}

void Character::Fly::OnExit(State* nextState) {
    CharacterState::OnExit(nextState);
    // Without this, a pending delay could switch control back on after Fall has cleared it.
    host->StopTween(controlDelaySequenceName, false);
    host->PlayFlyStopSound();
}

void Character::Fly::OnControllingStopped() {
    CharacterState::OnControllingStopped();
    MoveToState<Fall>();
}

// ---- Boost -------------------------------------------------------------------------------------

void Character::Boost::OnEnter(State* previousState) {
    CharacterState::OnEnter(previousState);
    host->isBoosted = true;
    // Cancels a fall but keeps a climb: -20 becomes 0, while 8 stays 8.
    host->movement().currentVelocityY = std::max(host->movement().currentVelocityY, 0.f);
    host->movement().boostSpeedMod.SetMaxValue();
    // Entering again while an earlier timer runs must restart the full two seconds; the old timer
    // would otherwise end the new boost early.
    host->DestroySequence(boostSequence, false);
    boostSequence = host->Sequence({host->Delay(boostTime, [this] { OnBoostEnd(); })});
}

void Character::Boost::OnBoostEnd() {
    // The flag is cleared before the early returns, so the boost ends even when the state must
    // stay as it is.
    host->isBoosted = false;
    // Boost does not cancel its timer on exit, so this can run in another state. A finished or
    // lost racer, or one changing vehicles, must not be pulled back into flight.
    if (host->isFinished || !host->isAlive) return;
    if (host->GetCharacterStateMachine().IsState<MechanicTransition>()) return;
    // A pointer still held continues as flight; a released one starts a fall.
    if (Control::isPointerDown)
        MoveToState<Fly>();
    else
        MoveToState<Fall>();
}

void Character::Boost::OnControllingStarted() {
    CharacterState::OnControllingStarted();
    // Unlike Fall and Run, a press here only sets the flag; the state itself lasts until the timer
    // ends.
    host->isControlled = true;
}

void Character::Boost::OnControllingStopped() {
    CharacterState::OnControllingStopped();
    host->isControlled = false;
}

// ---- MechanicTransition ------------------------------------------------------------------------

void Character::MechanicTransition::OnEnter(State* previousState) {
    CharacterState::OnEnter(previousState);
    Character& racer = *host;
    racer.movement().currentVelocityZ = 0.f;
    racer.movement().currentVelocityY = 0.f;
    // Multipliers return to the neutral 1, so a ride or boost bonus does not outlast the vehicle
    // change.
    racer.movement().rideSpeedMod.currentValue = 1.f;
    racer.movement().boostSpeedMod.currentValue = 1.f;
    const bool inGame = StatesManager::IsGlobalStateGame();
    switch (racer.vehicleType) {
        case CharacterVehicleType::Parachute:
            ChangeDriverPosition(driverWithoutVehiclePos, 0.f);
            // Must follow the zeroing above, which would otherwise wipe out the kick.
            if (inGame) racer.movement().currentVelocityY = kParachuteOpenVelocity;
            break;
        case CharacterVehicleType::Glider: {
            const auto* glider = dynamic_cast<const Glider*>(racer.vehicle.Get());
            // If the vehicle is absent or is not a Glider, the cast gives null and the rider takes
            // the position used without a vehicle.
            const glm::vec3 seat = glider != nullptr ? glider->driverPosition : driverWithoutVehiclePos;
            ChangeDriverPosition(seat, inGame ? kDriverToSeatTime : 0.f);
            break;
        }
        case CharacterVehicleType::None:
            // The move lasts as long as the transition, so the rider arrives about when the state
            // ends.
            ChangeDriverPosition(driverWithoutVehiclePos, racer.transitionTime);
            break;
    }
    racer.DestroySequence(transitionSequence, false);
    transitionSequence = racer.Sequence({racer.Delay(racer.transitionTime, [this] {
        // The handle is emptied before the change of state, so OnExit does not try to destroy the
        // sequence whose callback is still running.
        transitionSequence = {};
        if (StatesManager::IsGlobalStateGame())
            MoveToState<Fall>();
        else
            MoveToState<Idle>();
    })});
    if (racer.movement().currentSettings != nullptr)
        racer.movement().currentSpeed = racer.movement().currentSettings->characterDefaultSpeed;
}

void Character::MechanicTransition::OnExit(State* nextState) {
    CharacterState::OnExit(nextState);
    host->DestroySequence(transitionSequence, false);
    transitionSequence = {};
}

void Character::MechanicTransition::ChangeDriverPosition(const glm::vec3& position, float time) {
    Driver* driver = host->driver;
    if (driver == nullptr) return;
    if (time > 0.f) {
        // The start position is saved only when the move finishes; saving it now would record the
        // place the rider is leaving.
        driver->Sequence(
            {driver->MoveLocal(time, position), driver->Finish([driver] { driver->SaveStartPosition(); })});
    } else {
        driver->SetLocalPosition(position);
        driver->SaveStartPosition();
    }
}

// ---- Finished, Jetpack, Landed -----------------------------------------------------------------

void Character::Finished::OnEnter(State* previousState) {
    CharacterState::OnEnter(previousState);
    host->isBoosted = false;
    host->isControlled = false;
    host->isFinished = true;
    host->StopTextures();
}

void Character::Finished::UpdateVelocity() {
    CharacterState::UpdateVelocity();
    // The ground check comes after the behaviour's velocity update, so that update still runs in
    // the step that leads to Landed.
    if (host->movement().isGrounded) MoveToState<Landed>();
}

void Character::Jetpack::OnEnter(State* previousState) {
    CharacterState::OnEnter(previousState);
    Character* racer = host;
    racer->isBoosted = false;
    racer->isControlled = false;
    racer->isFinished = true;
    SpeedModification& base = racer->movement().baseSpeedMod;
    // Finish power blends the two limits: with a default of 1, a jetpack maximum of 3 and a power
    // of 0.5, the target is 2.
    const float target =
        glm::mix(base.defaultMaxValue, racer->GetJetpackMaxSpeed(), racer->currentFinishPower);
    const auto setBase = [racer](float value) { racer->movement().baseSpeedMod.currentValue = value; };
    // The second ramp starts from the same target the first one reaches, so the speed does not
    // jump between them.
    racer->Sequence({racer->Value(kJetpackSpeedUpTime, base.currentValue, target, setBase),
                     racer->Value(kJetpackSpeedDownTime, target, base.defaultMaxValue, setBase)});
    if (JetPack* jetPack = racer->jetPack.Get()) jetPack->ChangeState(JetPack::State::Fly);
}

void Character::Jetpack::UpdateVelocity() {
    CharacterState::UpdateVelocity();
    UpdateControl();
    if (host->movement().isGrounded) MoveToState<Landed>();
}

void Character::Jetpack::UpdateControl() {
    Character& racer = *host;
    const glm::vec2 drag = Control::GetControlDelta();
    // The drag adds to a stored target, which is then clamped: from 12, a drag of 50 adds 4.5 and
    // the resulting 16.5 is held at 14.
    racer.movement().targetPositionX =
        std::clamp(racer.movement().targetPositionX + drag.x * kSteerFactor, -kSteerLimit, kSteerLimit);
    const float x = racer.GetPositionX();
    // Each call closes a tenth of the remaining gap: from 0 towards 10, x goes to 1, then 1.9,
    // slowing as it nears the target.
    const float next = glm::mix(x, racer.movement().targetPositionX, kSteerLerp);
    // Takes the offset for this step, not the new position.
    racer.MoveXInPhysicsStep(next - x, 0.f);
    // Roll follows the gap before this move: x = 0 with a target of 10 gives -50, and it levels
    // out as the racer catches up.
    racer.SetLocalRotationZ((x - racer.movement().targetPositionX) * kRollFactor);
}

void Character::Landed::OnEnter(State* previousState) {
    CharacterState::OnEnter(previousState);
    Character& racer = *host;
    racer.DisableCollider();
    racer.isLanded = true;
    racer.isControlled = false;
    if (racer.driver != nullptr) racer.driver->ChangeState(Driver::State::Landed);
    if (JetPack* jetPack = racer.jetPack.Get()) jetPack->ChangeState(JetPack::State::Landed);
    // Zeroing once is enough, because Landed's empty UpdateVelocity keeps the behaviour from
    // changing the velocity again.
    racer.movement().currentVelocityY = 0.f;
    racer.movement().currentVelocityZ = 0.f;
}

// ---- Losed -------------------------------------------------------------------------------------

void Character::Losed::OnEnter(State* previousState) {
    CharacterState::OnEnter(previousState);
    host->PlayLoseSound();
    host->isControlled = false;
    // OnBoostEnd tests this flag, so a boost timer still running cannot bring a lost racer back
    // into play.
    host->isAlive = false;
    switch (host->vehicleType) {
        case CharacterVehicleType::None:
            LoseOnDriver();
            break;
        case CharacterVehicleType::Parachute:
            LoseOnParachute();
            break;
        case CharacterVehicleType::Glider:
            LoseOnGlider();
            break;
    }
}

void Character::Losed::LoseOnDriver() {
    // Without a vehicle the racer stops on the spot and the ragdoll takes over.
    if (host->driver != nullptr) host->driver->ChangeState(Driver::State::Ragdoll);
    host->movement().currentVelocityY = 0.f;
    host->movement().currentVelocityZ = 0.f;
    host->DisableCollider();
}

void Character::Losed::LoseOnParachute() {
    // The velocity is left alone here, unlike the loss without a vehicle, and the behaviour's
    // velocity update keeps running.
    if (host->driver != nullptr) host->driver->ChangeState(Driver::State::Ragdoll);
    host->DisableCollider();
}

namespace {

// The wreck burns on its way down, for as long as it can be seen.
void Burn(Character& racer) {
    using Entities::ParticlesDeathFireTrail;
    // Take may hand back nothing, in which case the wreck falls without fire.
    if (auto* fire = Entities::Particles::Take<ParticlesDeathFireTrail>(&racer))
        fire->Play(ParticlesDeathFireTrail::kDeathLifetime);
}

}  // namespace

void Character::Losed::LoseOnGlider() {
    Character& racer = *host;
    const float time = engine::Random::Range(kSpinMinTime, kSpinMaxTime);
    const auto spin = [] {
        // Size and sign are drawn separately, so each axis turns at least 270 degrees one way or
        // the other and small turns cannot occur.
        return RandomSign() * static_cast<float>(engine::Random::Range(kSpinMinDegrees, kSpinMaxDegrees));
    };
    const float x = spin();
    const float y = spin();
    const float z = spin();
    // Losed overrides UpdateRotation with an empty body, so the behaviour does not compete with
    // this tween.
    racer.Sequence({racer.RotateBy(time, {x, y, z}).SetEase(engine::tween::Ease::OutSine)});
    switch (racer.deathReason) {
        case CharacterDeathReason::Explosion:
        case CharacterDeathReason::Weapon:
            racer.movement().baseSpeedMod.currentValue = kBlastBaseSpeed;
            // Added to the current velocity: a glider sinking at -10 is thrown up at 15.
            racer.movement().currentVelocityY += kBlastKick;
            Burn(racer);
            break;
        case CharacterDeathReason::Collision:
            racer.movement().baseSpeedMod.currentValue = kCollisionBaseSpeed;
            racer.movement().currentVelocityY += kCollisionKick;
            Burn(racer);
            break;
        // These losses get the spin alone, with no kick, speed change or fire.
        case CharacterDeathReason::Fall:
        case CharacterDeathReason::None:
            break;
    }
}

void Character::Losed::UpdateSpeedModification() {
    Character& racer = *host;
    if (racer.vehicleType == CharacterVehicleType::Glider)
        racer.movement().stuckSpeedMod.currentValue =
            glm::mix(racer.movement().stuckSpeedMod.currentValue, 0.f, kLostGliderFade);
    else
        racer.movement().baseSpeedMod.currentValue = 0.f;
}

// ---- The state table ---------------------------------------------------------------------------

const StateTable<Character::CharacterState>& Character::CharacterStateTable() {
    static constexpr StateEntry<CharacterState> entries[] = {
        StateEntry<CharacterState>::Of<Idle>(),     StateEntry<CharacterState>::Of<Fall>(),
        StateEntry<CharacterState>::Of<Run>(),      StateEntry<CharacterState>::Of<Fly>(),
        StateEntry<CharacterState>::Of<Boost>(),    StateEntry<CharacterState>::Of<MechanicTransition>(),
        StateEntry<CharacterState>::Of<Finished>(), StateEntry<CharacterState>::Of<Jetpack>(),
        StateEntry<CharacterState>::Of<Landed>(),   StateEntry<CharacterState>::Of<Losed>(),
    };
    // Built once, on the first call; later calls return the same table, so it is shared by all
    // racers.
    static const StateTable<CharacterState> table(entries);
    return table;
}

}  // namespace Tavrin::Application::Entities
