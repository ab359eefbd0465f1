#pragma once

#include <string>

#include "game/world/entities/contacts/interactable_part.h"

namespace engine::fx {
class Animation;
}

namespace Tavrin::Application::Entities {

// Plays one clip of the clip player on its own object.
class IP_PlayAnimation : public InteractablePart {
  public:
    struct Values {
        InvokeType invokeType = InvokeType::Interaction;
        std::string animationName;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    void Awake() override;
    void Action() override;

    std::string animationName;
    engine::fx::Animation* animationComponent = nullptr;
};

}  // namespace Tavrin::Application::Entities
