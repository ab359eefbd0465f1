/*
 * Shows a racer's rider by switching between two mesh objects, an animator and a ragdoll. A reset
 * or a ChangeState call from outside picks the rider state, and the state picks the mesh state;
 * the other hooks set animator flags and triggers or play particles, and Update copies the racer's
 * values to the animator. The template lookups happen once, on whichever comes first of creation,
 * skin setup, reset or state change. One sequence is kept for the current state and destroyed on
 * leaving it, so a delayed pose or move cannot outlast its state.
 */
#include "game/racers/character/parts/driver.h"

#include "engine/assets/asset_store.h"
#include "engine/core/scene_object.h"
#include "engine/fx/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/templates/children.h"
#include "game/phases/states_manager.h"
#include "game/progression/items/skins.h"
#include "game/racers/character/character.h"
#include "game/racers/character/parts/ragdoll_bone.h"
#include "game/racers/character/player.h"

namespace Tavrin::Application::Entities {

namespace {

using Managers::StatesManager;

// A skin's mesh; an empty path leaves the renderer's own. The store keeps what it loaded, so this
// runs once per skin and renderer.
std::shared_ptr<engine::render::Mesh> LoadMesh(const std::string& path) {
    // Null also when there is no main asset store; in both cases the callers keep the mesh they
    // have.
    if (path.empty() || !engine::assets::AssetStore::HasMain()) return nullptr;
    return engine::assets::AssetStore::Main().Load<engine::render::Mesh>(path);
}

}  // namespace

Driver::Driver() {
    Wants(engine::kUpdate);
}

void Driver::OnCreate() {
    CharacterPart::OnCreate();
    EnsureReferences();
}

// The rider is part of its racer's template and need not be created on its own before the racer's
// first reset uses it.
void Driver::EnsureReferences() {
    if (referencesFound_) return;
    // Set before the lookups and whatever they find, so a child missing from the template stays
    // null and is not searched for again.
    referencesFound_ = true;
    FindTemplateReferences();
    InitPhysics();
    InitAnimations();
    if (staticMesh != nullptr) staticMesh->SetActive(true);
    if (dynamicMesh != nullptr) dynamicMesh->SetActive(true);
}

const Templates::Children<Driver>& Driver::ChildTable() {
    using C = Templates::Children<Driver>;
    static const C table{C::OptionalBelow(std::string(kStaticMeshChild), &Driver::staticMesh),
                         C::OptionalBelow(std::string(kDynamicMeshChild), &Driver::dynamicMesh),
                         C::OptionalBelow(std::string(kLandParticleChild), &Driver::landParticle),
                         C::OptionalBelow(std::string(kJumpParticleChild), &Driver::jumpParticle)};
    return table;
}

void Driver::FindTemplateReferences() {
    ChildTable().Bind(*this);
}

void Driver::InitPhysics() {
    ragdoll.Init(object());
}

void Driver::InitAnimations() {
    animator = object().GetComponentInChildren<engine::fx::Animator>(true);
}

bool Driver::IsAnimatorActive() const {
    return animator != nullptr && animator->isActiveAndEnabled();
}

bool Driver::IsPlayerRider() const {
    return dynamic_cast<const Player*>(character.Get()) != nullptr;
}

void Driver::InitSkins(const Items::DriverSkin& skin) {
    EnsureReferences();
    if (staticMesh != nullptr && skin.staticMesh != staticMeshPath_) {
        // Remembered before the load: an empty path or a failed load leaves the old mesh on and is
        // not tried again until a skin with another path comes.
        staticMeshPath_ = skin.staticMesh;
        if (auto* filter = staticMesh->GetComponentInChildren<engine::render::MeshFilter>(true))
            if (auto mesh = LoadMesh(skin.staticMesh)) filter->SetSharedMesh(std::move(mesh));
    }
    if (dynamicMesh != nullptr && skin.dynamicMesh != dynamicMeshPath_) {
        dynamicMeshPath_ = skin.dynamicMesh;
        if (auto* skinned = dynamicMesh->GetComponentInChildren<engine::render::SkinnedMeshRenderer>(true))
            if (auto mesh = LoadMesh(skin.dynamicMesh)) skinned->SetSharedMesh(std::move(mesh));
    }
}

// ---- Mesh states -------------------------------------------------------------------------------

void Driver::SetMeshState(MeshState next) {
    // Ragdoll shows the same dynamic mesh as Animated, but with the animator off and the bones
    // under physics. The animator is switched off before the mesh objects change, and on again
    // only after the dynamic mesh is active.
    currentMeshState = next;
    const bool animated = next != MeshState::Static;
    if (next != MeshState::Animated && animator != nullptr) animator->SetEnabled(false);
    if (staticMesh != nullptr) staticMesh->SetActive(!animated);
    if (dynamicMesh != nullptr) dynamicMesh->SetActive(animated);
    if (next == MeshState::Animated && animator != nullptr) animator->SetEnabled(true);
    SetPhysicStateToBones(next == MeshState::Ragdoll);
}

void Driver::SetPhysicStateToBones(bool enabled) {
    ragdoll.SetPhysicState(enabled);
}

void Driver::SetForceToBones(const glm::vec3& velocity) {
    ragdoll.SetForce(velocity);
}

// ---- Racer hooks -------------------------------------------------------------------------------

void Driver::CharacterReset(Character& owner) {
    EnsureReferences();
    // Sets the owner before the state change below, which asks whether the racer is the player to
    // choose the glider pose.
    CharacterPart::CharacterReset(owner);
    jumps = 0;
    groundings = 0;
    switch (owner.vehicleType) {
        case Settings::CharacterVehicleType::Glider:
            ChangeState(State::SitInGlider);
            break;
        case Settings::CharacterVehicleType::None:
            ChangeState(State::Run);
            break;
        // No state change here: the rider keeps the state it had before the reset.
        case Settings::CharacterVehicleType::Parachute:
            break;
    }
    // A rider shown as the static mesh has its animator off and skips this. While the global state
    // is the game, the glider pose is still waiting for its delay, so the check sees the mesh
    // state from before the reset.
    if (IsAnimatorActive()) {
        animator->SetInteger(vehicleIndexAnimatorValue, static_cast<int>(owner.vehicleType));
        animator->ResetTrigger(jumpedAnimatorTrigger);
        animator->ResetTrigger(boostedAnimatorTrigger);
        animator->ResetTrigger(mechanicChangedAnimatorTrigger);
    }
}

void Driver::OnControllingStarted() {
    if (IsAnimatorActive() && StatesManager::IsGlobalStateGame())
        animator->SetBool(isControlledAnimatorFlag, true);
}

void Driver::OnControllingStopped() {
    if (IsAnimatorActive()) animator->SetBool(isControlledAnimatorFlag, false);
}

void Driver::OnGrounded() {
    ++groundings;
    if (landParticle != nullptr) landParticle->Play();
    if (IsAnimatorActive() && StatesManager::IsGlobalStateGame())
        animator->SetBool(isControlledAnimatorFlag, false);
}

void Driver::OnBoosted() {
    const Character* owner = character.Get();
    // The rider shows a boost only when the racer has no vehicle.
    if (owner == nullptr || owner->vehicleType != Settings::CharacterVehicleType::None) return;
    if (IsAnimatorActive()) animator->SetTrigger(boostedAnimatorTrigger);
}

void Driver::OnJumped() {
    ++jumps;
    if (IsAnimatorActive()) animator->SetTrigger(jumpedAnimatorTrigger);
    if (jumpParticle != nullptr) jumpParticle->Play();
}

void Driver::OnCharacterMechanicChanged() {
    if (!IsAnimatorActive()) return;
    animator->SetTrigger(mechanicChangedAnimatorTrigger);
    const Character* owner = character.Get();
    // With a parachute the controlled flag goes on at the change itself, without waiting for
    // OnControllingStarted.
    if (owner != nullptr && owner->vehicleType == Settings::CharacterVehicleType::Parachute &&
        StatesManager::IsGlobalStateGame())
        animator->SetBool(isControlledAnimatorFlag, true);
}

void Driver::Update() {
    if (!IsAnimatorActive()) return;
    Character* owner = character.Get();
    if (owner == nullptr) return;
    animator->SetBool(isGroundedParameter, owner->IsGrounded());
    animator->SetFloat(speedModificationParameter, owner->GetCurrentAllSpeedModification());
    animator->SetInteger(vehicleIndexParameter, static_cast<int>(owner->vehicleType));
}

// ---- Rider states ------------------------------------------------------------------------------

void Driver::ChangeState(State next) {
    EnsureReferences();
    ExitState(state);
    // Stored before it is entered, because entering may change the state again. For the player,
    // ChangeState(Landed) stores Landed, EnterState calls ChangeState(Ragdoll), and that inner
    // call stores Ragdoll last; storing after entering would end on Landed.
    state = next;
    EnterState(next);
}

void Driver::ExitState(State left) {
    // Cancels a seat pose still waiting or a finish move still running. Without this, a rider sent
    // to Run within the one-second delay would be put into its seat pose anyway.
    if (stateSequence_.IsValid()) DestroySequence(stateSequence_, false);
    stateSequence_ = {};
    if (left == State::Finished && animator != nullptr) animator->SetBool(isFinishedAnimatorFlag, false);
}

void Driver::EnterState(State entered) {
    switch (entered) {
        case State::None:
            break;
        case State::Run:
            SetMeshState(MeshState::Animated);
            break;
        case State::SitInGlider: {
            // Bots in their gliders are many and far: the posed mesh draws cheaper than the rig.
            const MeshState seated = IsPlayerRider() ? MeshState::Animated : MeshState::Static;
            if (StatesManager::IsGlobalStateGame())
                stateSequence_ = Sequence({Delay(kSitDelay, [this, seated] {
                    // The delay has fired, so the handle is dropped and the next ExitState does
                    // not try to destroy a sequence that has done its work.
                    stateSequence_ = {};
                    SetMeshState(seated);
                })});
            else
                SetMeshState(seated);
            break;
        }
        case State::Landed:
            // A bot stays in Landed with the mesh it had.
            if (IsPlayerRider()) ChangeState(State::Ragdoll);
            break;
        case State::Ragdoll: {
            SetMeshState(MeshState::Ragdoll);
            Character* owner = character.Get();
            // The push comes after SetMeshState has handed the bones to physics; with no racer to
            // ask, it is zero.
            SetForceToBones(owner != nullptr ? owner->GetCurrentVelocity() : glm::vec3(0.f));
            break;
        }
        case State::Finished:
            // A bot finishes in whatever mesh it has, even the static one; the player is brought
            // back to the animated rig, for instance out of the ragdoll.
            if (IsPlayerRider() && currentMeshState != MeshState::Animated) SetMeshState(MeshState::Animated);
            if (animator != nullptr) animator->SetBool(isFinishedAnimatorFlag, true);
            // Kept in stateSequence_ so that leaving Finished ends the move; the next reset
            // restores the saved start position.
            stateSequence_ = Sequence({MoveLocal(kFinishedMoveTime, kFinishedPosition)});
            break;
    }
}

}  // namespace Tavrin::Application::Entities
