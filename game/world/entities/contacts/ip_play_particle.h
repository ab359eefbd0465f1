#pragma once

#include <string>

#include "game/world/entities/contacts/interactable_part.h"

namespace Tavrin::Application::Entities {

class Particles;

// Plays a particle effect for 3 seconds.
class IP_PlayParticle : public InteractablePart {
  public:
    static constexpr float kLifetime = 3.f;

    struct Values {
        InvokeType invokeType = InvokeType::Interaction;
        // Path of the effect's object below this one; empty: the first effect on this object or
        // below.
        std::string particles;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    void Action() override;

    Particles* particles = nullptr;

  private:
    std::string particlesPath_;
};

}  // namespace Tavrin::Application::Entities
