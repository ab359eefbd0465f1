#pragma once

#include <string_view>

#include "framework/services/switch.h"

namespace Tavrin {

// Developer mode. The shipped game keeps it locked off: whatever is stored, it reads Disabled, so
// every develop-only behaviour takes its normal branch, DevelopEnabled included (its listeners
// ask IsEnabled()). A tester's build unlocks it at start-up; then the stored value counts.
class Develop {
  public:
    using State = SwitchState;
    static constexpr std::string_view storageKey = "states.develop";

    static void EnsureInitialized() {}

    // Off by default; nothing in the shipped game unlocks it.
    static void SetUnlocked(bool unlocked);
    static bool IsUnlocked();

    // Disabled while locked; unlocked, the stored value (Disabled when none).
    static State state();
    static bool IsEnabled() { return state() == State::Enabled; }
    // Store the value and save; Enable raises DevelopEnabled, Disable DevelopDisabled.
    static void Enable();
    static void Disable();
    static void SetState(State state);
    // Enable() when asked for Enabled, Disable() when asked for Disabled while unlocked; answers
    // the resulting state.
    static State ChangeState(State state);
    // Locked: Enable(); unlocked: the other value. Answers the resulting state.
    static State ToggleState();
};

}  // namespace Tavrin
