/*
 * Gives the ground pad its clip, effect kind and contact kind; the boost base does the rest.
 */
#pragma once

#include "game/world/entities/boosts/boost.h"

namespace Tavrin::Application::Entities {

// A pad on the ground that boosts.
class BoostGround : public Boost {
  public:
    // Runs after the base constructor, so this kind replaces Kind::Boost.
    BoostGround() { SetContactKind(Contact::Kind::BoostGround); }
    static constexpr std::string_view interactionAnimationName = "Boost.Zone.Pulse";

    std::string_view GetAnimationName() const override { return interactionAnimationName; }
    std::type_index GetParticlesKind() const override;
};

}  // namespace Tavrin::Application::Entities
