#pragma once

#include <cstdint>
#include <functional>

namespace Tavrin::Controllers {

// The phone's back button (Esc on the desktop). A screen that answers it itself (a store that
// leaves to the menu) registers while it is up; the newest answer that takes the press wins.
// Without one, the top popup is asked to close as its own close button would close it, so a
// popup that may not be closed yet stays.
class BackButton {
  public:
    // True when it used the press.
    using Handler = std::function<bool()>;
    using Token = std::uint32_t;

    static Token Register(Handler handler);
    // Unknown or spent tokens do nothing.
    static void Unregister(Token token);
    // True when something took the press.
    static bool Press();
};

}  // namespace Tavrin::Controllers
