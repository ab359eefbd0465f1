#pragma once

#include "game/world/entities/generation_element.h"

namespace Tavrin::Application::Entities {

// A joint authored in one place and laid anywhere along the track: on creation the joint of the
// same object is anchored where the object now is.
class JointFix : public GenerationElement {
  protected:
    void OnCreate() override;
};

}  // namespace Tavrin::Application::Entities
