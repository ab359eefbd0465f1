#pragma once

#include <glm/vec3.hpp>

#include "game/world/entities/boosts/boost.h"

namespace Tavrin::Application::Entities {

class MaterialPropertyBlockHelper;

// A ring in the air that boosts. It pulses (a glow and a swell) until a racer goes through.
class BoostAir : public Boost {
  public:
    BoostAir() { SetContactKind(Contact::Kind::BoostAir); }
    static constexpr std::string_view pulseTweenName = "pulse";
    static constexpr std::string_view interactionAnimationName = "Hoop.Boost.Activated";
    // The glow's colour; its alpha rises to kPulseAlpha and back each loop.
    static constexpr glm::vec3 kPulseColor{246.f, 122.f, 20.f};
    static constexpr float kPulseAlpha = 0.8f;
    static constexpr float kPulseScale = 0.05f;

    std::string_view GetAnimationName() const override { return interactionAnimationName; }
    std::type_index GetParticlesKind() const override;
    // The boost, and the pulse stops where it is.
    void OnInteractionWithCharacter(Character& character) override;

    MaterialPropertyBlockHelper* mpBlock = nullptr;

  protected:
    // Takes the helper and starts both pulse loops.
    void OnEnable() override;

  private:
    void SetGlow(float alpha);
};

}  // namespace Tavrin::Application::Entities
