#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/data/field_table.h"
#include "engine/fx/animator_parameter_ref.h"
#include "framework/templates/children.h"
#include "game/racers/character/parts/vehicle.h"
#include "game/racers/sounds/vehicle_sounds.h"

namespace engine::fx {
class Animator;
class ParticleSystem;
}  // namespace engine::fx
namespace engine::physics {
class Collider;
class RigidBody;
}  // namespace engine::physics

namespace Tavrin::Application::Entities {

// The glider the racer sits in. Mounted, its body is kinematic and its collider off; left behind
// (abandoned, or the player's at the finish) it falls free.
class Glider : public Vehicle, public IGliderSounds {
  public:
    enum class State : std::int32_t { Idle = 0, Run, Fly, Fall, Boost, Finished };

    static constexpr std::string_view gliderPreviewAnimationName = "Glider_UI_Preview";
    static constexpr std::string_view isGroundedAnimatorFlag = "IsGrounded";
    static constexpr std::string_view isControlledAnimatorFlag = "IsControlled";
    static constexpr std::string_view isBoostedAnimatorFlag = "IsBoosted";
    static constexpr std::string_view isFinishedAnimatorFlag = "IsFinished";
    static constexpr std::string_view speedModificationAnimatorValue = "SpeedModification";
    // Child objects of the glider templates; each is optional.
    static constexpr std::string_view kBoostParticleChild = "glider.boost";
    static constexpr std::string_view kLandedParticleChild = "glider.landed";
    // The glider left at the finish drops away under this much extra gravity.
    static constexpr float gravityModification = 50.f;
    // An abandoned glider leaves with the racer's velocity and this much more downwards.
    static constexpr float kAbandonDrop = 5.f;

    // The template's values: the seat and the sound overrides.
    struct Values : GliderSounds {
        glm::vec3 driverPosition{0.f};
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) {
        driverPosition = values.driverPosition;
        sounds = values;
    }
    const GliderSounds& GetGliderSounds() const override { return sounds; }

    Glider();

    // The animator, body, collider and particles of the template.
    virtual void InitReferences();
    // Unparented where it is, dynamic, its collider on, leaving with the owner's velocity and
    // kAbandonDrop more downwards.
    virtual void EnablePhysics();
    // Kinematic, not interpolated, collider off, the body out of the world.
    virtual void DisablePhysics();
    virtual void UpdateAnimations();
    void PlayPreviewAnimation() override;
    virtual void ChangeState(State next);

    void CharacterReset(Character& owner) override;
    void OnGrounded() override;
    void OnBoosted() override;
    void OnFinished() override;
    void OnControllingStarted() override;
    void OnControllingStopped() override;
    void OnAbandoned() override;
    void Update() override;
    void FixedUpdate() override;

    // The rider's seat, local to the rider's parent.
    glm::vec3 driverPosition{0.f};
    GliderSounds sounds;
    State state = State::Idle;
    engine::fx::Animator* animator = nullptr;
    // The parameters set every frame.
    engine::fx::AnimatorParameterRef isGroundedParameter{isGroundedAnimatorFlag};
    engine::fx::AnimatorParameterRef isBoostedParameter{isBoostedAnimatorFlag};
    engine::fx::AnimatorParameterRef speedModificationParameter{speedModificationAnimatorValue};
    engine::physics::RigidBody* rigidbody = nullptr;
    engine::physics::Collider* collider = nullptr;
    // The effects, by name at any depth; a glider may lack either.
    static const Templates::Children<Glider>& ChildTable();
    engine::fx::ParticleSystem* boostParticle = nullptr;
    engine::fx::ParticleSystem* landedParticle = nullptr;

  protected:
    void OnCreate() override;

  private:
    void EnterState(State entered);
    void SetAnimatorBool(std::string_view name, bool value);

    int riddenLayer_ = 0;  // the template's
    bool referencesFound_ = false;
};

}  // namespace Tavrin::Application::Entities
