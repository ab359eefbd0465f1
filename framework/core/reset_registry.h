#pragma once

#include <string_view>
#include <vector>

namespace Tavrin {

// The resets of the process-wide managers, so the whole game is reset in one call. A manager
// registers its reset when it first initializes (a second registration of the same reset keeps
// the first place); ResetAll() runs them latest first, so a manager goes before the ones it was
// started after, and then forgets them: each registers again on its next initialization. A reset
// unsubscribes its manager's handlers and wipes its state; it must not start another manager.
//
// The game never calls this while playing: the level reset (PreReset, Reset, PostReset) is not it.
class ResetRegistry {
  public:
    using Reset = void (*)();

    // `name` is the manager's qualified name, for diagnostics.
    static void Register(std::string_view name, Reset reset);
    static bool IsRegistered(Reset reset);
    // Every registered reset, latest registration first; the registry is empty afterwards. A reset
    // that starts a manager is a programming error.
    static void ResetAll();
    // The registered managers in registration order.
    static std::vector<std::string_view> Names();
};

}  // namespace Tavrin
