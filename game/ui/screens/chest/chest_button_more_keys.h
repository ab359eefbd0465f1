#pragma once

#include <string_view>

#include "framework/entities/button.h"

namespace Tavrin::Application::Entities {

// Three more keys for a rewarded video, the placement named after the turn.
class ChestButtonMoreKeys : public Tavrin::Entities::Button {
  public:
    // The placement of a turn; a turn past the list asks with the last placement.
    static std::string_view TagForTurn(int turn);

  protected:
    void OnPointerClick() override;
};

}  // namespace Tavrin::Application::Entities
