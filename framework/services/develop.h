#pragma once

#include <string_view>

#include "framework/services/switch.h"

namespace Tavrin {

// Developer mode, locked off: whatever is stored, it reads Disabled, so every develop-only
// behaviour of the game takes its normal branch.
class Develop {
  public:
    using State = SwitchState;
    static constexpr std::string_view storageKey = "states.develop";

    static void EnsureInitialized() {}

    static State state() { return State::Disabled; }
    static bool IsEnabled() { return false; }
    // Store the value and save; Enable and Disable also raise DevelopEnabled / DevelopDisabled.
    static void Enable();
    static void Disable();
    static void SetState(State state);
    // Enable() when asked for Enabled; always answers Disabled.
    static State ChangeState(State state);
    // Enable(); answers Disabled.
    static State ToggleState();
};

}  // namespace Tavrin
