/*
 * Adapts the shared racer to the person playing: pointer input steers it, the selected skins dress
 * it, and what happens to it is announced to the rest of the game. Contact handlers mostly run the
 * Character reaction first and then add deaths and events. Deaths meet in LoseBy, which stores the
 * reason that the Losed state later reads. The nested states extend Character's own in the same
 * way, and Landed and Losed end the level after a delay.
 */
#include "game/racers/character/player.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "framework/managers/pools_manager.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/progression/economy/records_manager.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/progression/items/items_manager.h"
#include "game/racer_events.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/parts/bounds_hit_effect.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/control.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/entities/block.h"
#include "game/world/entities/contacts/contact.h"
#include "game/world/entities/contacts/interactable.h"
#include "game/world/entities/obstacles/physic_object.h"
#include "game/world/entities/triggers/change_mechanic_trigger.h"
#include "game/world/entities/triggers/change_position_x_trigger.h"
#include "game/world/entities/triggers/controll_disable_trigger.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/level.h"

namespace Tavrin::Application::Entities {

namespace {

using Managers::CharactersManager;
using Managers::ItemsManager;
using Managers::LevelsManager;
using Managers::RecordsManager;
using Managers::SettingsManager;
using Managers::StatesManager;

constexpr float kBoostUpgradeMin = 1.f;
constexpr float kBoostUpgradeMax = 10.f;
constexpr float kTutorialDirectionFactor = 0.5f;

Player& PlayerOf(const Character::CharacterState& state) {
    // The cast holds because these states are listed in the player's own table, so their host is a
    // Player.
    return static_cast<Player&>(*state.host);
}

}  // namespace

Player::Player() {
    // Asks for the late update, where inControllDisableTrigger is cleared.
    Wants(engine::kLateUpdate);
}

Character::StateTableList Player::StateTablesOfClass() const {
    static constexpr StateEntry<CharacterState> entries[] = {
        StateEntry<CharacterState>::Of<Boost>(),
        StateEntry<CharacterState>::Of<Finished>(),
        StateEntry<CharacterState>::Of<Fly>(),
        StateEntry<CharacterState>::Of<Jetpack>(),
        StateEntry<CharacterState>::Of<Landed>(),
        StateEntry<CharacterState>::Of<Losed>(),
        StateEntry<CharacterState>::Of<MechanicTransition>(),
        StateEntry<CharacterState>::Of<Run>(),
    };
    // The player's states stand ahead of Character's table, which supplies those not redefined
    // here. Both arrays are static, so a list that merely points at them stays valid after the
    // return.
    static const StateTable<CharacterState> tables[] = {StateTable<CharacterState>(entries),
                                                        CharacterStateTable()};
    return tables;
}

void Player::CollectSubscribersData() {
    Character::CollectSubscribersData();
    // The assignments replace what the base call put under Reset and Update, so a step added to
    // either list in Character has to be added here too. Other entries stay as the base filled
    // them.
    subscribers[SubscribeSettings::Reset] = {&Character::ResetPhysics,  &Character::ResetAnimations,
                                             &Character::ResetDriver,   &Character::ResetJetpack,
                                             &Character::ResetMovement, &Character::ResetSounds,
                                             &Character::ResetVehicles, &Character::ResetWeapons};
    subscribers[SubscribeSettings::Update] = {&Character::UpdateSounds, &Character::UpdateAnimations,
                                              &Character::UpdateWeapons};
}

// ---- Speeds --------------------------------------------------------------------------

float Player::BoostUpgradeValue() {
    return Managers::UpgradesManager::GetUpgrade<Managers::BoostUpgrade>().GetCurrentUpgradeValue();
}

float Player::GetJetpackMaxSpeed() const {
    // The upgrade adds between 1 and 10 to the default: a value of 0.4 adds 1, 6 adds 6 and 14
    // adds 10.
    return jetpackSpeedMaxDefault + std::clamp(BoostUpgradeValue(), kBoostUpgradeMin, kBoostUpgradeMax);
}

const Items::DriverSkin& Player::GetDriverSkin() const {
    return ItemsManager::GetSelectedDriverSkin();
}

std::string_view Player::GetGliderPrefab() const {
    return ItemsManager::GetSelectedGliderSkin().prefab;
}

std::string_view Player::GetJetPackPrefab() const {
    return ItemsManager::GetSelectedJetpackSkin().prefab;
}

float Player::GetCurrentDirectionSpeedModification() const {
    // Steering is halved on the tutorial level, so a base value of 0.8 becomes 0.4.
    const float factor = LevelsManager::IsTutorialLevel() ? kTutorialDirectionFactor : 1.f;
    return Character::GetCurrentDirectionSpeedModification() * factor;
}

// ---- Lifecycle and pointer ---------------------------------------------------------------------

void Player::Subscribe() {
    Character::Subscribe();
    Connect(Events::PointerDown, Bind<&Player::OnPointerDown>(this));
    Connect(Events::PointerUp, Bind<&Player::OnPointerUp>(this));
}

void Player::OnPointerDown() {
    // Presses outside the running game, such as those in menus, do not steer.
    if (StatesManager::IsGlobalStateGame()) StartControlling();
}

void Player::OnPointerUp() {
    if (StatesManager::IsGlobalStateGame()) StopControlling();
}

void Player::OnGameEnter() {
    Character::OnGameEnter();
    // A press that started the race from the menu is still held: pick it up.
    Sequence({Delay(kHeldPointerDelay, [this] {
        // The pointer is read when the delay ends, so a press released in the meantime starts
        // nothing.
        if (Control::isPointerDown) StartControlling();
    })});
}

void Player::SetStartVehicle() {
    const auto& level = LevelsManager::currentLevel();
    // With no current level there is no start vehicle to read, so Character's default applies.
    if (!level) {
        Character::SetStartVehicle();
        return;
    }
    switch (level->startVehicle) {
        case CharacterVehicleType::None:
            ExitFromVehicle();
            break;
        case CharacterVehicleType::Glider:
            SitOnGlider();
            break;
        case CharacterVehicleType::Parachute:
            PickParachute();
            break;
    }
}

void Player::OnBlockBoundsHit() {
    Tavrin::Pool* pool = Tavrin::Managers::PoolsManager::Find(typeid(BoundsHitEffect));
    if (pool == nullptr) return;
    // Worked out before the effect is created and copied into the callback, so the effect gets the
    // place of the hit.
    const glm::vec3 at = GetPosition() + BoundsHitEffect::kOffset;
    pool->Create([at](Tavrin::Entities::Node& node) { node.SetPosition(at); });
}

void Player::ResetPhysics() {
    Character::ResetPhysics();
    // Forgotten on reset, so hitting the same object in the next run can raise the hit event
    // again.
    previousPhysicObject = nullptr;
}

void Player::LateUpdate() {
    // OnTriggerStay sets the flag again while the player remains inside, so leaving the trigger
    // needs no handler of its own. Code that relies on the flag has to read it before this point
    // in the frame.
    inControllDisableTrigger = false;
}

// ---- Contacts ----------------------------------------------------------------------------------

void Player::LoseBy(CharacterDeathReason reason) {
    // A deadly mine reaches here twice, as a mine and as a deadly obstacle: the first loss stands.
    if (!isAlive) return;
    // Set before Lose, because Losed::OnEnter chooses its delay and event by it.
    deathReason = reason;
    Lose();
}

void Player::OnCollisionEnter(const engine::physics::Collision& collision) {
    Character::OnCollisionEnter(collision);
    RacerEvents::PlayerCollision.Call(this);
}

void Player::OnTriggerStay(engine::physics::Collider& other) {
    Character::OnTriggerStay(other);
    if (dynamic_cast<ControllDisableTrigger*>(Contact::FindElement(other)) == nullptr) return;
    inControllDisableTrigger = true;
    // Staying in the trigger reports again and again; the test limits the stop to a player who is
    // being controlled.
    if (isControlled) StopControlling();
}

void Player::OnInteractionWithInteractable(Interactable& interactable) {
    Character::OnInteractionWithInteractable(interactable);
    interactable.OnInteractionWithPlayer(*this);
    // Both the global setting and the object's own flag must be on for the touch to kill. The
    // event below is still raised after a deadly touch.
    if (SettingsManager::settings().isObstaclesDeadly && interactable.isDeadly)
        LoseBy(CharacterDeathReason::Collision);
    if (interactable.IsInteractableEventsRequired()) Events::PlayerInteractedWithInteractable.Call();
}

void Player::OnInteractionWithAirBoost() {
    Events::PlayerBoostedOnRing.Call();
}

void Player::OnInteractionWithGroundBoost() {
    Events::PlayerBoostedOnGroundBoost.Call();
}

void Player::OnInteractionWithPhysicObject(PhysicObject& object) {
    // Repeated contact with one object counts once, but returning to it after another counts anew:
    // touching A, A, B, A raises three events if both objects ask for them. The last object is
    // remembered even when it asks for none.
    if (previousPhysicObject != &object && object.IsShouldFireCharacterHitEvent())
        Events::PlayerHitedPhysicObject.Call();
    previousPhysicObject = Tavrin::Entities::Ref<const PhysicObject>(object);
}

void Player::OnInteractionWithBarrel(Barrel& barrel) {
    Character::OnInteractionWithBarrel(barrel);
    // The barrel's ordinary effect on the racer comes first, and the loss follows only if
    // explosions are set to be deadly.
    if (SettingsManager::settings().isExplosionsDeadly) LoseBy(CharacterDeathReason::Explosion);
}

void Player::OnInteractionWithMine(Mine& mine) {
    Character::OnInteractionWithMine(mine);
    if (SettingsManager::settings().isExplosionsDeadly) LoseBy(CharacterDeathReason::Explosion);
}

void Player::OnInteractionWithChangePositionXTrigger(ChangePositionXTrigger& trigger) {
    ChangePositionX(trigger.neededX);
}

void Player::OnInteractionWithChangeMechanicTrigger(ChangeMechanicTrigger& trigger) {
    // The entry point is optional; without one the vehicle changes wherever the player is.
    if (const engine::SceneObject* entryPoint = trigger.GetEntryPoint())
        FlyIntoEntryPoint(entryPoint->transform().position());
    switch (trigger.entryVehicle) {
        case CharacterVehicleType::None:
            ExitFromVehicle();
            break;
        case CharacterVehicleType::Parachute:
            PickParachute();
            break;
        case CharacterVehicleType::Glider:
            // Only the glider brings the player back to the starting x. Sitting comes before the
            // scale animation, which needs the new glider to be in place.
            ChangePositionX(CharactersManager::GetPlayerStartPos().x);
            SitOnGlider();
            AnimateGliderFromZeroScale();
            break;
    }
}

// ---- States ------------------------------------------------------------------------------------

void Player::Boost::OnEnter(State* previousState) {
    Character::Boost::OnEnter(previousState);
    // Raised after the base entry, so listeners find the boost already set up. The other states
    // here keep the same order.
    RacerEvents::PlayerBoosted.Call(&PlayerOf(*this));
}

void Player::Fly::OnEnter(State* previousState) {
    Character::Fly::OnEnter(previousState);
    RacerEvents::PlayerFlyStarted.Call(&PlayerOf(*this));
}

void Player::Fly::OnExit(State* nextState) {
    Character::Fly::OnExit(nextState);
    RacerEvents::PlayerFlyFinished.Call(&PlayerOf(*this));
}

void Player::Run::OnEnter(State* previousState) {
    Character::Run::OnEnter(previousState);
    Player& player = PlayerOf(*this);
    player.PlayRunTexture();
    RacerEvents::PlayerRunStarted.Call(&player);
}

void Player::Run::OnExit(State* nextState) {
    Character::Run::OnExit(nextState);
    Player& player = PlayerOf(*this);
    // Pairs with PlayRunTexture in OnEnter; without it the running sound would carry on into the
    // next state.
    player.StopRunTexture();
    RacerEvents::PlayerRunFinished.Call(&player);
}

void Player::MechanicTransition::OnEnter(State* previousState) {
    Character::MechanicTransition::OnEnter(previousState);
    PlayerOf(*this).StopTextures();
    // No event goes out while the manager has no player yet, though the sounds are stopped either
    // way.
    if (CharactersManager::GetPlayer() != nullptr) Events::PlayerMechanicTransitionStarted.Call();
}

void Player::Finished::OnEnter(State* previousState) {
    Character::Finished::OnEnter(previousState);
    Player& player = PlayerOf(*this);
    if (player.driver != nullptr) player.driver->ChangeState(Driver::State::Finished);
    player.SetColliderSettingsToDriver();
    RacerEvents::PlayerFinished.Call(&player);
    const float time = SettingsManager::settings().jetpackEnterTime * kCenterTimeShare;
    // Eases the player to x = 0 within a share of the jetpack entry time.
    player.Sequence({player.RBMoveX(time, 0.f).SetEase(engine::tween::Ease::InOutSine)});
}

void Player::Jetpack::OnEnter(State* previousState) {
    Character::Jetpack::OnEnter(previousState);
    Player& player = PlayerOf(*this);
    // The flight is not a controlled stretch, so the engine switch never starts this loop.
    player.PlayFlyActiveTexture();
    Events::PlayerJetpackStarted.Call();
    // The end of the flight sound and PlayerJetpackFinished both follow this timer, not the exit
    // from the state.
    player.Sequence({player.Delay(kFlySoundTime, [&player] {
        player.StopTextures();
        Events::PlayerJetpackFinished.Call();
    })});
}

void Player::Landed::OnEnter(State* previousState) {
    Character::Landed::OnEnter(previousState);
    Player& player = PlayerOf(*this);
    RacerEvents::PlayerLanded.Call(&player);
    player.RayCastDrum();
    player.Sequence({player.Delay(kSucceedDelay, [] { LevelsManager::PerformLevelSucceed(); })});
    // The stage block sits above the pad it carries, so the ground's parents are asked too.
    engine::physics::Collider* ground = player.movement().groundHit.collider;
    BlockStage* stage = ground ? ground->object().GetComponentInParent<BlockStage>() : nullptr;
    if (stage && RecordsManager::IsNewRecord(CharactersManager::GetCharacterMultiplier(player)))
        stage->ShowNewRecordFlag(player);
}

void Player::Losed::OnEnter(State* previousState) {
    Character::Losed::OnEnter(previousState);
    Player& player = PlayerOf(*this);
    // A loss by collision keeps a wait of 0, while an explosion uses its own setting: with
    // explosionLoseTime at 1.5, the level fails 1.5 seconds after the blast.
    float wait = 0.f;
    if (player.deathReason == CharacterDeathReason::Explosion) {
        wait = SettingsManager::settings().explosionLoseTime;
        Events::PlayerDiedFromExplosion.Call();
    }
    player.Sequence({player.Delay(wait, [] { LevelsManager::PerformLevelFailed(); })});
}

}  // namespace Tavrin::Application::Entities
