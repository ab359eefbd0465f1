#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/fx/animator_parameter_ref.h"
#include "engine/tween/sequence.h"
#include "framework/core/hosted_state_machine.h"
#include "framework/core/state.h"
#include "framework/entities/ref.h"
#include "framework/services/audio/node_handle.h"
#include "game/world/entities/contacts/contact_memory.h"
#include "game/world/entities/element.h"
#include "game/world/settings/character_types.h"
#include "game/world/settings/sound.h"

namespace engine::fx {
class Animator;
}
namespace engine::physics {
class RigidBody;
class CapsuleCollider;
class Collider;
struct Collision;
}  // namespace engine::physics
namespace engine::audio {
class AudioSource;
}

namespace Tavrin::Application::Items {
class DriverSkin;
}
namespace Tavrin::Application::Settings {
struct CharacterSettings;
}

namespace Tavrin::Templates {
template <class Owner>
class Children;
}  // namespace Tavrin::Templates

namespace Tavrin::Application::Entities {

class Interactable;
class Trigger;
class Boost;
class Mine;
class Barrel;
class PhysicObject;
class ChangeMechanicTrigger;
class ChangePositionXTrigger;
class ControllDisableTrigger;
class CharacterPart;
class Driver;
class Vehicle;
class JetPack;
class Rocket;
struct GliderSounds;

using Settings::CharacterControlType;
using Settings::CharacterVehicleType;

enum class CharacterDeathReason : std::int32_t {
    None = 0,
    Fall = 1,
    Explosion = 2,
    Weapon = 3,
    Collision = 4
};

// The abstract racer: the player's racer and the bots derive from it. A hosted machine of ten
// states drives it; each state makes a fresh movement behaviour on entry (by vehicle), and three
// hook lists (Init, Reset, Update) run the racer's parts of work in a fixed order.
class Character : public Element {
  public:
    enum class SubscribeSettings : std::int32_t { Init = 0, Reset = 1, Update = 2 };

    // States (defined in character_states.h) and movement behaviours (character_behaviours.h).
    class CharacterState;
    class Idle;
    class Fall;
    class Run;
    class Fly;
    class Boost;
    class MechanicTransition;
    class Finished;
    class Jetpack;
    class Landed;
    class Losed;

    class CharacterBehaviour;
    class CharacterBehaviourDriver;
    class CharacterBehaviourGlider;
    class CharacterBehaviourParachute;
    class CharacterBehaviourFinish;
    class CharacterBehaviourFinishJetpack;

    using Hook = void (Character::*)();
    using Machine = HostedStateMachine<CharacterState>;
    // The state tables of a racer class chain, most derived class first.
    using StateTableList = std::span<const StateTable<CharacterState>>;

    static constexpr std::string_view isBoostedAnimatorFlag = "IsBoosted";
    static constexpr std::string_view vehicleTypeIndex = "VehicleType";
    static constexpr float jumpPower = 14.f;
    static constexpr float doubleJumpPower = 14.f;
    static constexpr float jetpackSpeedMaxDefault = 2.f;
    static constexpr float jetpackAcceleration = 0.2f;
    static constexpr float jetpackDeceleration = 3.f;
    static constexpr float distanceAboveGround = 0.52f;
    static constexpr float groundFindDistance = 0.75f;
    static constexpr float mineBlowVelocityY = 20.f;

    ~Character() override;

    // Lifecycle (creation and reset order)
    void Awake() override;  // engine creation: the machine and the hook lists
    // The first creation finds the template's children and runs the Init hooks; every creation
    // then resets.
    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnGameEnter();
    virtual void OnReset();
    virtual void Play();
    void Update() override;       // the machine's update, then the Update hooks
    void FixedUpdate() override;  // the physics step (machine, movement, finish and fall tests)

    // Race events
    virtual void Grounded();
    virtual void Boosted();
    virtual void Finish();
    // The race event above shares its name with the tween builder's step; both stay callable.
    using Tavrin::Entities::Tweener::Finish;
    virtual void Lose();
    virtual void StartControlling();
    virtual void StopControlling();
    virtual void ResetBoost();
    virtual void SetFinishPower(float power);
    virtual void DeathFromFall();
    // Death by a rocket, also of a racer that has lost already: the reason becomes Weapon.
    virtual void RocketHit();

    // Weapon (game/racers/weapon/character_weapons.cpp)
    // The game settings' rocketCooldown, seconds.
    float rocketCooldown() const;
    bool IsWeaponReadyToFire() const { return currentCooldown >= rocketCooldown(); }
    float TimeToWeaponReload() const;
    // A rocket from its pool launched at target, and the cooldown from zero. Without a target in
    // the race nothing is fired and the cooldown is not spent: null.
    virtual Rocket* FireRocket(Character* target);
    // At the nearest living bot ahead of the player, if there is one.
    Rocket* FireRocketIntoNearestBot();

    // Vehicles
    virtual void SitOnGlider();
    virtual void PickParachute();
    virtual void ExitFromVehicle();
    virtual void FlyIntoEntryPoint(const glm::vec3& point);
    virtual void AnimateGliderFromZeroScale();
    virtual void SetStartVehicle();
    // Parents the vehicle under `parent`, saves its start transform, makes this racer its owner.
    virtual void ConfigureVehicle(Tavrin::Entities::Node& parent);
    // Collider shape, sound settings and the parts' OnCharacterMechanicChanged.
    virtual void MechanicChanged();
    // Unparents the vehicle and gives it back to the parts pool; the field and the parts forget it.
    virtual void DestroyVehicle();
    // Called by a vehicle that is going away, so nothing keeps a dangling reference to it.
    void OnVehicleDestroyed(const Vehicle& destroyed);
    // Skins and templates of the parts (paths into the template store): the items' defaults here.
    virtual const Items::DriverSkin& GetDriverSkin() const;
    virtual std::string_view GetGliderPrefab() const;
    virtual std::string_view GetParachutePrefab() const;
    virtual std::string_view GetJetPackPrefab() const;

    // Queries
    // Built on first need (the run-time class's states are known only after construction).
    Machine& GetCharacterStateMachine();
    // The current state, null before the first reset and after PreReset.
    CharacterState* GetCurrentState() const;
    Driver* GetDriver() const { return driver; }
    glm::vec3 GetDriverPosition() const;
    engine::physics::RigidBody* GetRigidBody() const { return rigidbody; }
    glm::vec3 GetRigidBodyPosition() const;
    const Settings::CharacterSettings* GetCurrentSettings() const;
    bool IsGrounded() const;
    float GetCurrentVelocityY() const;
    // The x the racer steers for.
    float GetTargetPositionX() const;
    CharacterBehaviour* GetCurrentBehaviour() const;
    bool IsJetpackState() const;
    virtual CharacterControlType GetControllType() const;
    virtual bool IsControllAvailable() const { return true; }
    virtual float GetJetpackMaxSpeed() const { return jetpackSpeedMaxDefault; }
    float GetPositionXDelta() const;

    // Movement (character_movement.cpp)
    void UpdateMovement();
    void UpdateGrounding();
    void RayCastGround();
    // The ground ray of a racer that starts inside a piece of ground: the ground is that piece's top.
    bool RayCastGroundFromInside(const glm::vec3& origin, float length);
    void MagnetizeToGround();
    void UpdateVelocity();
    void UpdateSpeedModification();
    virtual void UpdateHeightLimit();
    void UpdatePosition();
    void UpdateRotation();
    glm::vec3 GetCurrentVelocity();
    glm::vec3 GetCurrentVelocityRaw() const;
    float GetCurrentSpeed();
    float GetVelocityCos();
    float GetRotationCos() const;
    // Height over the ground below; ground farther down than kHeightReach counts as none, and then
    // the height is over y = 0. Everything that reads it levels off far below the reach.
    float GetDistanceAboveGround() const;
    static constexpr float kHeightReach = 100.f;
    void RayCastDrum();
    void ChangePositionX(float neededX);
    // A sideways move of `distance` spread linearly over `duration` seconds of physics steps (0: all
    // at the next step). Tweens run per frame, where the body's pose would overwrite them; this one
    // moves the racer inside the step. A new move replaces one still running.
    void MoveXInPhysicsStep(float distance, float duration);
    struct PhysicsStepMoveX {
        float distance = 0.f;   // still to cover
        float remaining = 0.f;  // seconds left
        bool active = false;
    } positionXMove;
    void SetColliderSettingsToGlider();
    void SetColliderSettingsToDriver();
    void DisableCollider();
    void EnableCollider();
    void UpdateColliderSettings();
    // The vertical velocity parallel to the ground under groundHit at the current settings' speed.
    float GetGroundParallelVelocity() const;
    virtual float GetCurrentDirectionSpeedModification() const;
    float GetCurrentZSpeedModification() const;
    float GetCurrentAllSpeedModification() const;
    virtual void OnBlockBoundsHit() {}

    // Contacts (the racer side of the world-object contract)
    void OnCollisionEnter(const engine::physics::Collision& collision) override;
    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerStay(engine::physics::Collider& other) override;
    virtual void OnInteraction(engine::physics::Collider& collider);
    virtual void OnInteractionWithInteractable(Interactable& interactable);
    virtual void OnInteractionWithCharacter(Character& /*other*/) {}
    virtual void OnInteractionWithTrigger(Trigger& trigger);
    // The world object (the nested state class Boost would hide it here).
    virtual void OnInteractionWithBoost(Entities::Boost& boost);
    virtual void OnInteractionWithAirBoost() {}
    virtual void OnInteractionWithGroundBoost() {}
    virtual void OnInteractionWithMine(Mine& mine);
    virtual void OnInteractionWithBarrel(Barrel& /*barrel*/) {}
    virtual void OnInteractionWithPhysicObject(PhysicObject& /*object*/) {}
    virtual void OnInteractionWithChangeMechanicTrigger(ChangeMechanicTrigger& /*trigger*/) {}
    virtual void OnInteractionWithChangePositionXTrigger(ChangePositionXTrigger& /*trigger*/) {}
    virtual void OnInteractionWithControllDisableTrigger(ControllDisableTrigger& /*trigger*/) {}

    // Hooks. The tables list them in their fixed order; Player reorders by its overrides.
    virtual void InitAnimations();
    virtual void ResetAnimations() {}
    virtual void UpdateAnimations();
    virtual void ResetDriver();
    virtual void ResetJetpack();
    virtual void InitMovement();
    virtual void ResetMovement();
    virtual void InitPhysics();
    virtual void ResetPhysics();
    virtual void ResetSounds();
    virtual void UpdateSounds();
    virtual void ResetVehicles();
    // The weapon is ready at the start of every race.
    virtual void ResetWeapons();
    // The cooldown counts real time, in slow motion too, and only in the phase Game.
    virtual void UpdateWeapons();

    // Sounds (game/racers/sounds/character_sounds.cpp). One-shots are parented to the racer when
    // played; the loops ("textures") are kept in the nodes below until stopped.
    virtual void UpdateSoundSettings();
    virtual void StopTextures();
    virtual void PlayBoostSound();
    virtual void PlayRunStartSound();
    virtual void PlayRunStopSound();
    virtual void PlayLoseSound();
    virtual void PlayFlyStartSound();
    virtual void PlayFlyStopSound();
    virtual void PlayRunTexture();
    virtual void StopRunTexture();
    virtual void PlayFlyActiveTexture();
    virtual void StopFlyActiveTexture();
    virtual void PlayFlyNormalTexture();
    virtual void StopFlyNormalTexture();
    // The glider's reference when it has a clip, else the set's.
    const Tavrin::Audio::Reference& GetRunTextureReference() const;
    const Tavrin::Audio::Reference& GetFlyActiveTextureReference() const;
    const Tavrin::Audio::Reference& GetFlyNormalTextureReference() const;
    // The sound overrides of the glider ridden now; null on any other vehicle.
    const GliderSounds* GetGliderSounds() const;
    Settings::Sound::CharacterSounds currentSoundSettings;
    Tavrin::Audio::NodeHandle runTexture, flyActiveTexture, flyNormalTexture, jetpackFlyTexture;
    bool isEngineActivated = false;

    void InvokeMethods(SubscribeSettings kind);
    const std::vector<Hook>& subscribersOf(SubscribeSettings kind) const;

    // Parts
    void UpdateParts();
    void ResetParts();
    const std::vector<CharacterPart*>& parts() const { return characterParts; }

    // The movement state (movement_state.h), read and written by the racer, its states and its
    // behaviours only.
    struct MovementState;
    MovementState& movement() { return *movement_; }
    const MovementState& movement() const { return *movement_; }

    // Components and parts. The racer's own components and its template's children live and die
    // with it and stay plain pointers; the vehicles it instantiates and the colliders it touches are
    // held by id, since they go away on their own.
    engine::fx::Animator* animator = nullptr;
    // The animator's parameters set every frame.
    engine::fx::AnimatorParameterRef isBoostedParameter{isBoostedAnimatorFlag};
    engine::fx::AnimatorParameterRef vehicleTypeParameter{vehicleTypeIndex};
    engine::physics::RigidBody* rigidbody = nullptr;
    engine::physics::CapsuleCollider* collider = nullptr;
    ContactMemory previousInteraction;
    // Found below the racer; a vehicle destroyed leaves the list through OnVehicleDestroyed.
    std::vector<CharacterPart*> characterParts;
    Tavrin::Entities::Ref<Vehicle> vehicle;
    CharacterVehicleType vehicleType = CharacterVehicleType::None;
    float transitionTime = 0.f;
    float currentCooldown = 0.f;  // seconds since the last shot, counted up to rocketCooldown()
    Driver* driver = nullptr;     // from the template
    Tavrin::Entities::Ref<JetPack> jetPack;
    Tavrin::Entities::Node* vehicleParent = nullptr;  // from the template
    Tavrin::Entities::Node* jetPackParent = nullptr;
    Tavrin::Entities::Node* parachuteParent = nullptr;

    // Flags
    bool isControlled = false;
    bool isLanded = false;
    bool isBoosted = false;
    bool isFinished = false;
    bool isAlive = true;
    CharacterDeathReason deathReason = CharacterDeathReason::None;
    float currentFinishPower = 0.f;

    // The driver and the attachment points, found by name at any depth.
    static const Templates::Children<Character>& ChildTable();

  protected:
    Character();
    // Vehicles left behind forget their owner.
    void OnDestroy() override;
    // Back in its pool, the racer gives its vehicle and jetpack back to the parts pool, where the
    // next racer of its class made finds them.
    void OnDispose() override;

    // The racer's states, most derived class first: Player and Bot put their own table before the
    // Character one, so a state of the same name replaces the base's.
    virtual StateTableList StateTablesOfClass() const;
    static const StateTable<CharacterState>& CharacterStateTable();
    // The hook lists of the racer's run-time class, built once after construction.
    virtual void CollectSubscribersData();

    std::unique_ptr<Machine> stateMachine;
    // The hooks of each kind in call order, by kind: asked for on every frame of every racer.
    struct HookLists {
        std::array<std::vector<Hook>, 3> lists;
        std::vector<Hook>& operator[](SubscribeSettings kind) { return lists.at(std::size_t(kind)); }
        const std::vector<Hook>& at(SubscribeSettings kind) const { return lists.at(std::size_t(kind)); }
    };
    HookLists subscribers;

  private:
    // Binds the table (a racer built in code has had no template build to do it); a missing child
    // fails naming the template and the child. Attachment points get a plain entity when they
    // carry none.
    void FindTemplateReferences();
    void CreateGlider();
    void CreateParachute();
    void ReleaseJetpack();
    // A part instantiated from the template at that path (under "Prefabs/").
    template <class T>
    T& InstantiatePart(std::string_view path);
    void RemoveFromPhase();
    // What GetCurrentVelocity reads besides the speed lerp: the same for evaluations in a row with
    // nothing run between them, so those read it once.
    struct VelocityInputs {
        glm::vec3 raw{0.f};
        glm::vec3 direction{0.f};  // raw, normalized, when it moves
        float modification = 0.f;  // the direction modification
        bool useRaw = false;
        bool moves = false;
    };
    VelocityInputs ReadVelocityInputs();
    // One evaluation of GetCurrentVelocity: advances the speed lerp unless the velocity is raw.
    glm::vec3 EvaluateVelocity(const VelocityInputs& inputs);
    float VelocityCos(const VelocityInputs& inputs);
    // Moves currentSpeed its step toward the settings' speed; the speed with that modification.
    float AdvanceSpeedLerp(float modification);

    engine::SceneObject* vehicleParentObject_ = nullptr;
    engine::SceneObject* jetPackParentObject_ = nullptr;
    engine::SceneObject* parachuteParentObject_ = nullptr;
    bool referencesFound_ = false;
    std::unique_ptr<MovementState> movement_;
    // The game phase's start, joined on the phase machine running then.
    Connections gameEnter_;
    const void* gameEnterMachine_ = nullptr;
    engine::tween::Sequence physicsSequence_;
};

}  // namespace Tavrin::Application::Entities
