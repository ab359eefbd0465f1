#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/fx/animator_parameter_ref.h"
#include "engine/tween/sequence.h"
#include "framework/templates/children.h"
#include "game/racers/character/parts/character_part.h"
#include "game/racers/character/parts/ragdoll_bone.h"

namespace engine {
class SceneObject;
}
namespace engine::fx {
class Animator;
class ParticleSystem;
}  // namespace engine::fx
namespace Tavrin::Application::Items {
class DriverSkin;
}

namespace Tavrin::Application::Entities {

// The rider figure in the racer's template: a posed mesh, an animated rig and the rig's ragdoll
// bones. The racer's state decides which of the three shows (a bot sitting in its glider is the
// cheap posed mesh; the player always moves), and the animator follows the racer's flags.
class Driver : public CharacterPart {
  public:
    enum class MeshState : std::int32_t { Static = 0, Animated = 1, Ragdoll = 2 };
    // The rider's states.
    enum class State : std::int32_t { None = 0, SitInGlider, Run, Finished, Landed, Ragdoll };

    static constexpr std::string_view isFinishedAnimatorFlag = "IsFinished";
    static constexpr std::string_view isGroundedAnimatorFlag = "IsGrounded";
    static constexpr std::string_view isControlledAnimatorFlag = "IsControlled";
    static constexpr std::string_view jumpedAnimatorTrigger = "Jumped";
    static constexpr std::string_view boostedAnimatorTrigger = "Boosted";
    static constexpr std::string_view mechanicChangedAnimatorTrigger = "MechanicChanged";
    static constexpr std::string_view speedModificationAnimatorValue = "SpeedModification";
    static constexpr std::string_view vehicleIndexAnimatorValue = "VehicleIndex";

    // Child objects of the rider in the racer templates; each is optional.
    static constexpr std::string_view kStaticMeshChild = "driver.static";
    static constexpr std::string_view kDynamicMeshChild = "driver.animated";
    static constexpr std::string_view kLandParticleChild = "driver.land";
    static constexpr std::string_view kJumpParticleChild = "driver.jump";

    // Seconds before a rider who climbed into a glider mid-race settles into its seat pose.
    static constexpr float kSitDelay = 1.f;
    // Where the finished rider sinks to, local, and how long it takes.
    static constexpr glm::vec3 kFinishedPosition{0.f, -0.8f, 0.f};
    static constexpr float kFinishedMoveTime = 1.f;

    Driver();

    // The ragdoll of every RagdollBone below (inactive included), each created so it knows the
    // rig's pose to return to.
    virtual void InitPhysics();
    virtual void SetMeshState(MeshState next);
    virtual void SetPhysicStateToBones(bool enabled);
    // Each bone's body is pushed once, as RagdollRig::SetForce does.
    virtual void SetForceToBones(const glm::vec3& velocity);
    // A jump or double jump started.
    virtual void OnJumped();
    // The first animator below (inactive included).
    virtual void InitAnimations();
    // The posed mesh and the animated mesh take the skin's meshes.
    virtual void InitSkins(const Items::DriverSkin& skin);
    // Leaves the current rider state and enters `next` (also when it is the current one).
    virtual void ChangeState(State next);

    void CharacterReset(Character& owner) override;
    void OnControllingStarted() override;
    void OnControllingStopped() override;
    void OnGrounded() override;
    void OnBoosted() override;
    void OnCharacterMechanicChanged() override;
    // The animator follows the racer.
    void Update() override;

    bool IsAnimatorActive() const;

    RagdollRig ragdoll;
    MeshState currentMeshState = MeshState::Static;
    // The rider's meshes and effects, by name at any depth; a rider may lack any of them.
    static const Templates::Children<Driver>& ChildTable();
    engine::SceneObject* staticMesh = nullptr;
    engine::SceneObject* dynamicMesh = nullptr;
    engine::fx::ParticleSystem* landParticle = nullptr;
    engine::fx::ParticleSystem* jumpParticle = nullptr;
    engine::fx::Animator* animator = nullptr;
    // The parameters set every frame.
    engine::fx::AnimatorParameterRef isGroundedParameter{isGroundedAnimatorFlag};
    engine::fx::AnimatorParameterRef speedModificationParameter{speedModificationAnimatorValue};
    engine::fx::AnimatorParameterRef vehicleIndexParameter{vehicleIndexAnimatorValue};
    State state = State::None;
    int jumps = 0;       // since the last reset
    int groundings = 0;  // since the last reset

  protected:
    void OnCreate() override;

  private:
    void EnsureReferences();
    void FindTemplateReferences();
    void EnterState(State entered);
    void ExitState(State left);
    bool IsPlayerRider() const;

    engine::tween::Sequence stateSequence_;
    // The skin meshes last put on, so an unchanged skin is not looked up again.
    std::string staticMeshPath_;
    std::string dynamicMeshPath_;
    bool referencesFound_ = false;
};

}  // namespace Tavrin::Application::Entities
