#pragma once

#include <string_view>
#include <typeindex>

#include "game/world/entities/contacts/interactable.h"

namespace engine::fx {
class Animation;
}

namespace Tavrin::Application::Entities {

class Particles;

// A speed boost: the racer that touches it is boosted.
class Boost : public Interactable {
  public:
    Boost() { SetContactKind(Contact::Kind::Boost); }
    static constexpr float kParticlesLifetime = 3.f;

    // The clip the boost plays when touched.
    virtual std::string_view GetAnimationName() const = 0;
    // The pooled effect kind played when no particles are authored.
    virtual std::type_index GetParticlesKind() const = 0;
    // The parts, then its clip and its particles; the racer's boost follows.
    void OnInteractionWithCharacter(Character& character) override;

    engine::fx::Animation* animations = nullptr;
    Particles* particles = nullptr;
};

}  // namespace Tavrin::Application::Entities
