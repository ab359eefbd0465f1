#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/data/field_table.h"
#include "game/racers/character/parts/vehicle.h"
#include "game/racers/sounds/vehicle_sounds.h"

namespace engine::fx {
class Animator;
class ParticleSystem;
}  // namespace engine::fx

namespace Tavrin::Application::Entities {

// The jetpack of the finish flight, taken anew from the parts pool on every racer reset. Its
// flames burn from the start of the flight to the landing.
class JetPack : public Vehicle, public IJetpackSounds {
  public:
    enum class State : std::int32_t { Idle = 0, Fly, Landed };

    static constexpr std::string_view jetpackPreviewAnimationName = "Jetpack_UI_Preview";
    static constexpr std::string_view isStartedAnimatorFlag = "IsStarted";

    // The template's values: the flight loop.
    struct Values {
        Tavrin::Audio::Reference flyTexture;
        static const engine::data::FieldTable<Values>& Fields() {
            static const engine::data::FieldTable<Values> table{{"flyTexture", &Values::flyTexture}};
            return table;
        }
    };
    void ApplyValues(const Values& values) { flyTexture = values.flyTexture; }
    const Tavrin::Audio::Reference& GetFlyTexture() const override { return flyTexture; }

    // The animator and every particle system below (inactive included).
    virtual void InitReferences();
    void PlayPreviewAnimation() override;
    virtual void StartFlyParticles();
    virtual void StopFlyParticles();
    // The racer moves the jetpack between its states.
    virtual void ChangeState(State next);
    void CharacterReset(Character& owner) override;

    State state = State::Idle;
    Tavrin::Audio::Reference flyTexture;
    engine::fx::Animator* animator = nullptr;
    std::vector<engine::fx::ParticleSystem*> flyParticles;

  protected:
    void OnCreate() override;

  private:
    bool referencesFound_ = false;
};

}  // namespace Tavrin::Application::Entities
