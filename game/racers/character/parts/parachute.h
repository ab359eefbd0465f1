#pragma once

#include <cstdint>
#include <string_view>

#include "engine/tween/sequence.h"
#include "game/racers/character/parts/vehicle.h"

namespace engine::fx {
class Animator;
}

namespace Tavrin::Application::Entities {

// The canopy the racer hangs under: open while the racer is controlled, closed otherwise. One
// picked up with the pointer already held stays open through that press's release.
class Parachute : public Vehicle {
  public:
    enum class State : std::int32_t { Idle = 0, Fly };

    static constexpr std::string_view parachuteDeployedAnimationName = "Deployed_UI_preview";
    static constexpr std::string_view isControlledAnimatorFlag = "IsControlled";
    // Seconds the canopy takes to shrink away before it goes.
    static constexpr float kHideTime = 0.4f;

    Parachute();

    virtual void InitReferences();
    void PlayPreviewAnimation() override;
    // Closes, shrinks to nothing in kHideTime of real time, then goes: through its owner when the
    // owner still rides it, else straight back to the parts pool.
    virtual void HideAndDestroy();
    virtual void ChangeState(State next);

    void CharacterReset(Character& owner) override;
    void OnControllingStarted() override;
    void OnControllingStopped() override;
    void OnLosed() override;
    void OnGrounded() override;
    void OnFinished() override;
    void OnAbandoned() override;

    State state = State::Idle;
    engine::fx::Animator* animator = nullptr;
    // Set when it was picked up with the pointer held; the first release clears it.
    bool lockOpened = false;

  protected:
    void OnCreate() override;

  private:
    void Destroy();

    engine::tween::Sequence hideSequence_;
    bool referencesFound_ = false;
};

}  // namespace Tavrin::Application::Entities
