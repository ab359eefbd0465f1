/*
 * Carries a racer through its life: creation, reset, frame and physics steps, race events, vehicle
 * changes and contacts. Awake builds the state machine and the hook lists, the first OnCreate
 * binds the template's children, and OnReset then prepares the racer for a race, which Play begins
 * when the Game phase is entered. Update and FixedUpdate drive the machine. Race events and
 * contacts go out to the parts and the current state, and often end in a state change. A vehicle
 * change sets the movement settings, the vehicle type and the state first, and then refreshes the
 * collider, sounds and parts through MechanicChanged.
 */
#include "game/racers/character/character.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/fx/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/core/base_global_state_machine.h"
#include "framework/core/exception.h"
#include "framework/templates/children.h"
#include "game/phases/states_manager.h"
#include "game/progression/items/items_manager.h"
#include "game/racers/character/character_behaviours.h"
#include "game/racers/character/character_states.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/character/parts/glider.h"
#include "game/racers/character/parts/jet_pack.h"
#include "game/racers/character/parts/parachute.h"
#include "game/racers/character/parts/parts_pool.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/entities/boosts/boost.h"
#include "game/world/entities/breakables/barrel.h"
#include "game/world/entities/breakables/mine.h"
#include "game/world/entities/contacts/contact.h"
#include "game/world/entities/contacts/interactable.h"
#include "game/world/entities/obstacles/physic_object.h"
#include "game/world/entities/triggers/change_mechanic_trigger.h"
#include "game/world/entities/triggers/change_position_x_trigger.h"
#include "game/world/entities/triggers/controll_disable_trigger.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Entities {

namespace {

using Kind = Contact::Kind;
using Managers::CharactersManager;
using Managers::ItemsManager;
using Managers::SettingsManager;
using Managers::StatesManager;

// Child objects of a racer template that the racer needs.
constexpr std::string_view kDriverChild = "driver";
// This name and the other attachment names must match child objects of the racer's template; a
// missing one makes the first creation throw.
constexpr std::string_view kVehicleParentChild = "vehicle.parent";
constexpr std::string_view kJetPackParentChild = "jetpack.parent";
constexpr std::string_view kParachuteParentChild = "parachute.parent";
// The racer's progress under which the animator shows a boost.
constexpr float kBoostAnimationProgress = 0.95f;
// A new parachute opens from this scale.
constexpr float kParachuteStartScale = 0.01f;
// Seconds; it also becomes transitionTime for as long as no vehicle change sets that back to 0.
constexpr float kFlyIntoEntryPointTime = 1.f;
constexpr float kGliderGrowTime = 0.5f;

// A racer's machine: its states come from the racer's class chain, most derived class first.
class RacerMachine : public Character::Machine {
  public:
    // The base starts with empty lists; the body then adds the tables one at a time, which keeps
    // the order the racer class gave them.
    RacerMachine(Character& host, Character::StateTableList tables)
        : HostedStateMachine<Character::CharacterState>(&host, {}, {}) {
        for (const StateTable<Character::CharacterState>& table : tables) this->CollectStates({table}, &host);
    }
};

const Settings::Application& GameSettings() {
    return SettingsManager::settings();
}

}  // namespace

// ---- Construction and lifecycle ----------------------------------------------------------------

Character::Character() : movement_(std::make_unique<MovementState>()) {
    // Both callbacks are asked for at construction, so Update and FixedUpdate return early until
    // the racer is created.
    Wants(engine::kUpdate | engine::kFixedUpdate);
}

// A racer that never woke gets no OnDestroy: the phase handler is left here, where the machine is
// checked first.
Character::~Character() {
    RemoveFromPhase();
}

const Settings::CharacterSettings* Character::GetCurrentSettings() const {
    return movement_->currentSettings;
}

bool Character::IsGrounded() const {
    return movement_->isGrounded;
}

float Character::GetCurrentVelocityY() const {
    return movement_->currentVelocityY;
}

float Character::GetTargetPositionX() const {
    return movement_->targetPositionX;
}

Character::StateTableList Character::StateTablesOfClass() const {
    // Static because the returned list is a span that owns nothing: a plain local array would be
    // gone when the caller reads it.
    static const StateTable<CharacterState> tables[] = {CharacterStateTable()};
    return tables;
}

Character::Machine& Character::GetCharacterStateMachine() {
    // StateTablesOfClass is virtual. Called from Character's constructor it would give only the
    // base table, so the machine is built by the first caller, at the latest in Awake.
    if (!stateMachine) stateMachine = std::make_unique<RacerMachine>(*this, StateTablesOfClass());
    return *stateMachine;
}

Character::CharacterState* Character::GetCurrentState() const {
    // Never builds the machine, so callers must be ready for null.
    return stateMachine ? stateMachine->currentState() : nullptr;
}

void Character::CollectSubscribersData() {
    // Assignment replaces a list rather than adding to it, so collecting again does not make hooks
    // run twice.
    subscribers[SubscribeSettings::Init] = {&Character::InitAnimations, &Character::InitMovement,
                                            &Character::InitPhysics};
    // The order matters: ResetMovement, ResetPhysics and ResetSounds run before ResetVehicles,
    // whose MechanicChanged sets the collider and sounds for the start vehicle. The vehicle's
    // choice therefore has the last word.
    subscribers[SubscribeSettings::Reset] = {&Character::ResetAnimations, &Character::ResetDriver,
                                             &Character::ResetJetpack,    &Character::ResetMovement,
                                             &Character::ResetPhysics,    &Character::ResetSounds,
                                             &Character::ResetVehicles,   &Character::ResetWeapons};
    subscribers[SubscribeSettings::Update] = {&Character::UpdateAnimations, &Character::UpdateSounds,
                                              &Character::UpdateWeapons};
}

const std::vector<Character::Hook>& Character::subscribersOf(SubscribeSettings kind) const {
    return subscribers.at(kind);
}

void Character::InvokeMethods(SubscribeSettings kind) {
    // The hooks point to virtual methods, so each call reaches the override of the racer's
    // run-time class.
    for (Hook hook : subscribersOf(kind)) (this->*hook)();
}

void Character::Awake() {
    Element::Awake();
    GetCharacterStateMachine();
    CollectSubscribersData();
}

void Character::OnCreate() {
    Element::OnCreate();
    // Templates and pools keep racers inactive until their first creation, so the engine's own
    // creation and this one fall together; a racer component that is never created needs neither
    // its template's children nor the game settings.
    if (!referencesFound_) {
        FindTemplateReferences();
        InvokeMethods(SubscribeSettings::Init);
    }
    // Runs on each creation, so a racer taken from a pool again starts as clean as a new one.
    OnReset();
}

void Character::OnDestroy() {
    // Only the back pointers are cleared here; giving the parts back to their pool is OnDispose's
    // work. Get returns null for a vehicle that is already gone, as it is held by id.
    if (Vehicle* carried = vehicle.Get()) carried->character = nullptr;
    if (JetPack* carried = jetPack.Get()) carried->character = nullptr;
    RemoveFromPhase();
    Element::OnDestroy();
}

void Character::OnDispose() {
    DestroyVehicle();
    ReleaseJetpack();
    Element::OnDispose();
}

const Templates::Children<Character>& Character::ChildTable() {
    using C = Templates::Children<Character>;
    // One table serves every racer: it holds pointers to members, and Bind fills those of the
    // racer it is given.
    static const C table{
        C::RequiredBelow(std::string(kDriverChild), &Character::driver),
        C::RequiredBelow(std::string(kVehicleParentChild), &Character::vehicleParentObject_),
        C::RequiredBelow(std::string(kJetPackParentChild), &Character::jetPackParentObject_),
        C::RequiredBelow(std::string(kParachuteParentChild), &Character::parachuteParentObject_)};
    return table;
}

void Character::FindTemplateReferences() {
    // Bind hands back a slot it could not fill. If the child object does exist, what is missing is
    // its component, and only the driver slot asks for one, hence the wording of the second
    // message.
    if (const Templates::ChildSlot* missing = ChildTable().Bind(*this)) {
        const std::string racer = "racer template \"" + object().name() + "\"";
        if (Templates::FindSlot(object(), *missing) == nullptr)
            throw Exception(racer + " has no child object \"" + missing->path + "\"");
        throw Exception(racer + ": child object \"" + missing->path + "\" carries no Driver");
    }
    const auto node = [](engine::SceneObject& point) -> Tavrin::Entities::Node* {
        auto* found = point.GetComponent<Tavrin::Entities::Node>();
        return found != nullptr ? found : &point.AddComponent<Tavrin::Entities::Node>();
    };
    vehicleParent = node(*vehicleParentObject_);
    jetPackParent = node(*jetPackParentObject_);
    parachuteParent = node(*parachuteParentObject_);
    // Set last, so after a throw above the next creation searches again.
    referencesFound_ = true;
}

void Character::Subscribe() {
    Element::Subscribe();
    // An existing connection is kept, so subscribing twice does not make Play run twice; without a
    // phase machine there is nothing to join.
    if (!gameEnter_.empty() || !BaseGlobalStateMachine::HasInstance()) return;
    // Kept to be compared by address later: the connection may only be released on the machine it
    // was made on.
    gameEnterMachine_ = &BaseGlobalStateMachine::GetInstance();
    gameEnter_.Connect(StatesManager::globalStateMachine().GetState("Game").enter,
                       Bind<&Character::OnGameEnter>(this));
}

void Character::Unsubscribe() {
    Element::Unsubscribe();
    RemoveFromPhase();
}

// May be called repeatedly, as Unsubscribe, OnDestroy and the destructor all do: after the first
// call the remembered machine is null and the connection is merely forgotten.
void Character::RemoveFromPhase() {
    // A machine gone since took the handler along.
    if (BaseGlobalStateMachine::HasInstance() && &BaseGlobalStateMachine::GetInstance() == gameEnterMachine_)
        gameEnter_.Release();
    else
        gameEnter_.Forget();
    gameEnterMachine_ = nullptr;
}

void Character::OnGameEnter() {
    Play();
}

void Character::OnReset() {
    // Idle is only the starting point. The Reset hooks below mount the start vehicle, which moves
    // the machine on to MechanicTransition.
    GetCharacterStateMachine().Init<Idle>();
    isAlive = true;
    isControlled = false;
    isLanded = false;
    isBoosted = false;
    isFinished = false;
    deathReason = CharacterDeathReason::None;
    InvokeMethods(SubscribeSettings::Reset);
    SetRotation(0.f);
    // Comes after the hooks, because only then are the new vehicle and jetpack below the racer,
    // where the part search finds them.
    ResetParts();
}

void Character::Play() {
    movement_->baseSpeedMod.isAccelerate = true;
    movement_->stuckSpeedMod.isAccelerate = true;
    movement_->stuckSpeedMod.currentValue = 1.f;
    GetCharacterStateMachine().ChangeState<Fall>();
    // Written after the state change, so it overrides any speed set on entering Fall. The racer
    // starts at full default speed instead of building up from zero; without settings it starts at
    // 0.
    movement_->currentSpeed =
        movement_->currentSettings != nullptr ? movement_->currentSettings->characterDefaultSpeed : 0.f;
}

void Character::Update() {
    if (!isCreated()) return;
    GetCharacterStateMachine().Update();
    InvokeMethods(SubscribeSettings::Update);
}

// Movement runs before the race tests, so they judge the position after this step. The finish is
// tested first: a racer that reaches progress 1 in the step in which it also counts as fallen
// finishes instead of losing. A finished or dead racer still moves but is tested no more.
void Character::FixedUpdate() {
    if (!isCreated()) return;
    GetCharacterStateMachine().FixedUpdate();
    UpdateMovement();
    if (isFinished || !isAlive) return;
    if (CharactersManager::GetCharacterProgress(*this) >= 1.f)
        Finish();
    else if (CharactersManager::IsCharacterFall(*this))
        DeathFromFall();
}

// ---- Race events -------------------------------------------------------------------------------

void Character::Grounded() {
    // The parts hear an event before the state does. A part's handler must not change
    // characterParts, for example through MechanicChanged or OnVehicleDestroyed, since that would
    // break the running loop; the same holds for the other event loops.
    for (CharacterPart* part : characterParts) part->OnGrounded();
    if (CharacterState* state = GetCurrentState()) state->OnGrounded();
}

void Character::Boosted() {
    for (CharacterPart* part : characterParts) part->OnBoosted();
    GetCharacterStateMachine().ChangeState<Boost>();
    PlayBoostSound();
}

void Character::Finish() {
    for (CharacterPart* part : characterParts) part->OnFinished();
    GetCharacterStateMachine().ChangeState<Finished>();
}

void Character::Lose() {
    for (CharacterPart* part : characterParts) part->OnLosed();
    GetCharacterStateMachine().ChangeState<Losed>();
}

// Starting is refused while control is unavailable, but StopControlling has no such test, so a
// hold begun earlier can still be ended after control is taken away.
void Character::StartControlling() {
    if (!IsControllAvailable()) return;
    for (CharacterPart* part : characterParts) part->OnControllingStarted();
    if (CharacterState* state = GetCurrentState()) state->OnControllingStarted();
}

void Character::StopControlling() {
    for (CharacterPart* part : characterParts) part->OnControllingStopped();
    if (CharacterState* state = GetCurrentState()) state->OnControllingStopped();
}

void Character::ResetBoost() {
    if (animator != nullptr) animator->Play("Off");
    // isControlled decides where the racer goes on: a player still holding the control flies,
    // otherwise the racer falls.
    if (isControlled)
        GetCharacterStateMachine().ChangeState<Fly>();
    else
        GetCharacterStateMachine().ChangeState<Fall>();
}

void Character::SetFinishPower(float power) {
    if (isLanded) return;
    // Stored before the state change so that the value is in place when Jetpack is entered. Once
    // the racer has landed, new power is ignored.
    currentFinishPower = power;
    GetCharacterStateMachine().ChangeState<Jetpack>();
}

void Character::DeathFromFall() {
    // Set before Lose so that the parts and the Losed state can already read the reason.
    deathReason = CharacterDeathReason::Fall;
    Lose();
}

void Character::RocketHit() {
    // A racer that already lost takes the rocket's reason and its parts hear the loss again; the
    // lost state is not entered twice.
    deathReason = CharacterDeathReason::Weapon;
    Lose();
}

// ---- Vehicles ----------------------------------------------------------------------------------

template <class T>
T& Character::InstantiatePart(std::string_view path) {
    // typeid of *this gives the run-time class, not Character, so the pool is asked on behalf of
    // the actual racer class.
    return PartsPool::Take<T>(path, typeid(*this));
}

void Character::CreateGlider() {
    vehicle = Tavrin::Entities::Ref<Vehicle>(InstantiatePart<Glider>(GetGliderPrefab()));
    ConfigureVehicle(*vehicleParent);
}

void Character::CreateParachute() {
    vehicle = Tavrin::Entities::Ref<Vehicle>(InstantiatePart<Parachute>(GetParachutePrefab()));
    // The scale drops to 0.01 only after ConfigureVehicle has saved the start transform, so the
    // tiny opening size is not saved with it.
    ConfigureVehicle(*parachuteParent);
    vehicle->SetScale(kParachuteStartScale);
}

// The vehicle must already be in the field. It is parented before its start is saved, so what is
// saved is its place as mounted.
void Character::ConfigureVehicle(Tavrin::Entities::Node& parent) {
    Vehicle& mounted = *vehicle;
    mounted.SetParent(&parent, false);
    mounted.SaveStartPosition();
    mounted.SetOwner(*this);
}

void Character::SitOnGlider() {
    // A vehicle already held is kept whatever its kind, so a change of kind needs the old one let
    // go first, through ExitFromVehicle or DestroyVehicle.
    if (vehicle == nullptr) CreateGlider();
    transitionTime = 0.f;
    // Settings and vehicle type come before the state change, because a state picks its movement
    // behaviour by vehicle on entry.
    movement_->currentSettings = &GameSettings().gliderSettings;
    vehicleType = CharacterVehicleType::Glider;
    GetCharacterStateMachine().ChangeState<MechanicTransition>();
    if (driver != nullptr) driver->ChangeState(Driver::State::SitInGlider);
    // Last, because it lists the parts anew and the vehicle must be mounted by then to hear of the
    // change.
    MechanicChanged();
}

void Character::PickParachute() {
    if (vehicle == nullptr) CreateParachute();
    transitionTime = 0.f;
    movement_->currentSettings = &GameSettings().parachuteSettings;
    vehicleType = CharacterVehicleType::Parachute;
    GetCharacterStateMachine().ChangeState<MechanicTransition>();
    // Under a parachute the driver takes the same Run pose as on foot; only the glider has a
    // sitting one.
    if (driver != nullptr) driver->ChangeState(Driver::State::Run);
    MechanicChanged();
}

void Character::ExitFromVehicle() {
    if (Vehicle* leaving = vehicle.Get()) {
        // Called while the vehicle is still attached and owned. Unlike DestroyVehicle, leaving it
        // does not give it to the pool: it stays in the world without a racer.
        leaving->OnAbandoned();
        leaving->SetParent(nullptr, true);
        leaving->character = nullptr;  // it may outlive this racer
        vehicle = nullptr;
    }
    movement_->currentSettings = &GameSettings().driverSettings;
    vehicleType = CharacterVehicleType::None;
    GetCharacterStateMachine().ChangeState<MechanicTransition>();
    if (driver != nullptr) driver->ChangeState(Driver::State::Run);
    MechanicChanged();
}

void Character::MechanicChanged() {
    UpdateColliderSettings();
    UpdateSoundSettings();
    // Must precede the loop: a vehicle just left drops out of the list and one just mounted joins
    // it.
    UpdateParts();
    for (CharacterPart* part : characterParts) part->OnCharacterMechanicChanged();
}

void Character::ResetVehicles() {
    DestroyVehicle();
    transitionTime = 0.f;
    // DestroyVehicle returns early when the vehicle is already gone and then leaves the old
    // reference in place; this clears it in that case too, before the start vehicle is mounted.
    vehicle = nullptr;
    SetStartVehicle();
}

void Character::DestroyVehicle() {
    Vehicle* leaving = vehicle.Get();
    if (leaving == nullptr) return;
    leaving->SetParent(nullptr, true);
    leaving->character = nullptr;
    // The racer forgets the vehicle before the pool gets it, so neither the field nor the parts
    // list still points to it when another racer takes it.
    OnVehicleDestroyed(*leaving);
    PartsPool::Give(*leaving);
}

// Each reference is compared by address, so a repeated call, or one for a vehicle this racer does
// not hold, changes nothing.
void Character::OnVehicleDestroyed(const Vehicle& destroyed) {
    if (vehicle == &destroyed) vehicle = nullptr;
    if (jetPack.Get() == &destroyed) jetPack = nullptr;
    const auto part = std::find(characterParts.begin(), characterParts.end(), &destroyed);
    if (part != characterParts.end()) characterParts.erase(part);
}

void Character::SetStartVehicle() {
    SitOnGlider();
}

void Character::FlyIntoEntryPoint(const glm::vec3& point) {
    transitionTime = kFlyIntoEntryPointTime;
    // The way is split into two moves that run side by side, so height can ease out while x and z
    // keep the default easing. From (0, 10, 0) to (2, 4, 30), one covers (2, 0, 30) and the other
    // (0, -6, 0), both in one second. Vertical velocity is zeroed at the end, so none from before
    // the flight carries on.
    const glm::vec3 d = point - GetPosition();
    Sequence({MoveBy(transitionTime, {d.x, 0.f, d.z}),
              Tweener::Finish([this] { movement_->currentVelocityY = 0.f; })});
    Sequence({MoveBy(transitionTime, {0.f, d.y, 0.f}).SetEase(engine::tween::Ease::OutSine)});
}

void Character::AnimateGliderFromZeroScale() {
    // The cast gives null for a parachute as well as for no vehicle, so only a glider grows. The
    // tween is started on the glider itself, not on the racer.
    auto* glider = dynamic_cast<Glider*>(vehicle.Get());
    if (glider == nullptr) return;
    glider->SetScale(0.f);
    glider->Sequence({glider->Scale(kGliderGrowTime, 1.f).SetEase(engine::tween::Ease::OutSine)});
}

const Items::DriverSkin& Character::GetDriverSkin() const {
    return ItemsManager::GetDefaultDriverSkin();
}

std::string_view Character::GetGliderPrefab() const {
    return ItemsManager::GetDefaultGliderSkin();
}

// The selected canopy, bots' included.
std::string_view Character::GetParachutePrefab() const {
    return ItemsManager::GetSelectedParachuteSkin().prefab;
}

std::string_view Character::GetJetPackPrefab() const {
    return ItemsManager::GetDefaultJetPackSkin().prefab;
}

// ---- Queries -----------------------------------------------------------------------------------

glm::vec3 Character::GetDriverPosition() const {
    return driver != nullptr ? driver->GetPosition() : GetPosition();
}

glm::vec3 Character::GetRigidBodyPosition() const {
    return rigidbody != nullptr ? rigidbody->position() : GetPosition();
}

Character::CharacterBehaviour* Character::GetCurrentBehaviour() const {
    CharacterState* state = GetCurrentState();
    return state != nullptr ? state->currentBehaviour : nullptr;
}

bool Character::IsJetpackState() const {
    const CharacterState* state = GetCurrentState();
    return state != nullptr && state->IsJetpack();
}

CharacterControlType Character::GetControllType() const {
    // The player's setting; Bot overrides this with Hold2Fly.
    return GameSettings().controlType;
}

float Character::GetPositionXDelta() const {
    // Signed: at x = 3 while steering for x = 1 the result is 2, and on the other side of the
    // target it is negative.
    return GetPositionX() - movement_->targetPositionX;
}

// ---- Contacts ----------------------------------------------------------------------------------

void Character::OnCollisionEnter(const engine::physics::Collision& collision) {
    if (collision.collider == nullptr) return;
    OnInteraction(*collision.collider);
    // The state is read only after the interaction, which may have changed it, so the new state
    // gets the collision.
    if (CharacterState* state = GetCurrentState()) state->OnCollision(collision);
}

void Character::OnTriggerEnter(engine::physics::Collider& other) {
    OnInteraction(other);
    if (CharacterState* state = GetCurrentState()) state->OnTrigger(other);
}

void Character::OnTriggerStay(engine::physics::Collider& /*other*/) {}

void Character::OnInteraction(engine::physics::Collider& collider) {
    // The contact memory decides from the collider and from whether the race is over for this
    // racer. The collider is remembered below even when nothing was handled.
    if (previousInteraction.Handles(&collider, isFinished || !isAlive)) {
        // When no element is found both casts give null, and only the state hears of the contact.
        Element* element = Contact::FindElement(collider);
        if (auto* interactable = dynamic_cast<Interactable*>(element))
            OnInteractionWithInteractable(*interactable);
        else if (auto* other = dynamic_cast<Character*>(element))
            OnInteractionWithCharacter(*other);
        if (CharacterState* state = GetCurrentState()) state->OnInteraction(collider);
    }
    previousInteraction.Remember(&collider);
}

void Character::OnInteractionWithInteractable(Interactable& interactable) {
    // The object acts first, then the racer's own handler. The casts below are unchecked and rely
    // on Classify naming the object's real type, so a new kind needs its case here and a matching
    // class.
    interactable.OnInteractionWithCharacter(*this);
    switch (Contact::Classify(interactable)) {
        case Kind::ChangeMechanicTrigger:
        case Kind::ChangePositionXTrigger:
        case Kind::ControllDisableTrigger:
        case Kind::Trigger:
            // Specific triggers share this branch with plain ones; OnInteractionWithTrigger
            // classifies again to tell them apart.
            OnInteractionWithTrigger(static_cast<Trigger&>(interactable));
            break;
        case Kind::BoostAir:
        case Kind::BoostGround:
        case Kind::Boost:
            OnInteractionWithBoost(static_cast<Entities::Boost&>(interactable));
            break;
        case Kind::Mine:
            OnInteractionWithMine(static_cast<Mine&>(interactable));
            break;
        case Kind::Barrel:
            OnInteractionWithBarrel(static_cast<Barrel&>(interactable));
            break;
        case Kind::PhysicObject:
            OnInteractionWithPhysicObject(static_cast<PhysicObject&>(interactable));
            break;
        case Kind::None:
            break;
    }
}

void Character::OnInteractionWithTrigger(Trigger& trigger) {
    switch (Contact::Classify(trigger)) {
        case Kind::ChangeMechanicTrigger:
            OnInteractionWithChangeMechanicTrigger(static_cast<ChangeMechanicTrigger&>(trigger));
            break;
        case Kind::ChangePositionXTrigger:
            OnInteractionWithChangePositionXTrigger(static_cast<ChangePositionXTrigger&>(trigger));
            break;
        case Kind::ControllDisableTrigger:
            OnInteractionWithControllDisableTrigger(static_cast<ControllDisableTrigger&>(trigger));
            break;
        default:
            break;
    }
}

void Character::OnInteractionWithBoost(Entities::Boost& boost) {
    // A boost picked up during another first leaves the Boost state for Fly or Fall, so that
    // Boosted enters it afresh.
    if (isBoosted) ResetBoost();
    Boosted();
    const Kind kind = Contact::Classify(boost);
    if (kind == Kind::BoostAir)
        OnInteractionWithAirBoost();
    else if (kind == Kind::BoostGround)
        OnInteractionWithGroundBoost();
}

void Character::OnInteractionWithMine(Mine& /*mine*/) {
    movement_->isGrounded = false;
    // Added to the present velocity, not put in its place: a racer falling at -5 leaves at 15, one
    // rising at 5 leaves at 25. Clearing isGrounded first lets it leave the ground.
    movement_->currentVelocityY += mineBlowVelocityY;
}

// ---- Hooks -------------------------------------------------------------------------------------

void Character::InitAnimations() {
    animator = object().GetComponentInChildren<engine::fx::Animator>(true);
}

void Character::UpdateAnimations() {
    // Off screen the parameters are left as they are; they are set every frame, so they catch up
    // once the animator is no longer culled.
    if (animator == nullptr || animator->isCulled()) return;
    // The boost display ends before the finish: at progress 0.96 the flag is false even while
    // isBoosted is true.
    animator->SetBool(isBoostedParameter,
                      CharactersManager::GetCharacterProgress(*this) < kBoostAnimationProgress && isBoosted);
    // The animator gets the enum's number, so renumbering CharacterVehicleType changes which
    // animation it picks.
    animator->SetInteger(vehicleTypeParameter, static_cast<int>(vehicleType));
}

void Character::ResetDriver() {
    movement_->isDoubleJumpAvailable = true;
    if (driver != nullptr) driver->InitSkins(GetDriverSkin());
}

void Character::ReleaseJetpack() {
    if (JetPack* old = jetPack.Get()) {
        // The local pointer stays usable after the field is cleared. OnVehicleDestroyed then takes
        // the jetpack off the parts list before the pool gets it.
        jetPack = nullptr;
        old->SetParent(nullptr, true);
        old->character = nullptr;
        OnVehicleDestroyed(*old);
        PartsPool::Give(*old);
    }
}

void Character::ResetJetpack() {
    // The old jetpack goes back before a new one is taken, so repeated resets do not pile up
    // jetpacks on the racer.
    ReleaseJetpack();
    jetPack = Tavrin::Entities::Ref<JetPack>(InstantiatePart<JetPack>(GetJetPackPrefab()));
    JetPack& mounted = *jetPack;
    mounted.SetParent(jetPackParent, false);
    mounted.SaveStartPosition();
}

void Character::InitPhysics() {
    // Either component may be missing; the code in this part of the racer that uses them tests for
    // null.
    rigidbody = GetComponent<engine::physics::RigidBody>();
    collider = GetComponent<engine::physics::CapsuleCollider>();
}

void Character::ResetPhysics() {
    // Without this, a collider touched last in the previous race could still count as the previous
    // contact in the new one.
    previousInteraction.Forget();
    if (collider != nullptr) collider->SetEnabled(true);
    SetColliderSettingsToGlider();
    if (rigidbody == nullptr) return;
    // The body is kinematic, and so unmoved by forces and gravity, until the zero-delay step below
    // makes it dynamic again.
    rigidbody->SetKinematic(true);
    rigidbody->SetInterpolation(engine::physics::Interpolation::Extrapolate);
    // A step still pending from an earlier reset is destroyed first, or it could make the body
    // dynamic too early.
    DestroySequence(physicsSequence_, false);
    physicsSequence_ = Sequence({Delay(0.f, [this] {
        if (rigidbody != nullptr) rigidbody->SetKinematic(false);
    })});
}

void Character::DisableCollider() {
    if (collider != nullptr) collider->SetEnabled(false);
}

void Character::EnableCollider() {
    if (collider != nullptr) collider->SetEnabled(true);
}

// ---- Parts -------------------------------------------------------------------------------------

void Character::UpdateParts() {
    // The list holds plain pointers, so it must be rebuilt after a part is mounted or taken off.
    characterParts.clear();
    object().GetComponentsInChildren<CharacterPart>(characterParts, true);
}

void Character::ResetParts() {
    // The list is refreshed first, so parts mounted during this reset get their CharacterReset
    // too.
    UpdateParts();
    for (CharacterPart* part : characterParts) part->CharacterReset(*this);
}

}  // namespace Tavrin::Application::Entities
