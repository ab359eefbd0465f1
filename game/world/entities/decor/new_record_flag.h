#pragma once

#include <string_view>

#include "game/world/entities/entity.h"

namespace engine::fx {
class Animation;
}

namespace Tavrin::Application::Entities {

// The flag a stage block raises where the player landed beyond the best landing so far.
class NewRecordFlag : public Entity {
  public:
    static constexpr std::string_view flagAnimationName = "Finish.Flag.Raise";
    // Where the raise clip is kept, for a flag laid without a clip player of its own.
    static constexpr std::string_view flagAnimationPath = "Animations/Finish/flag.raise";

    engine::fx::Animation* animation = nullptr;

  protected:
    void OnCreate() override;
};

}  // namespace Tavrin::Application::Entities
