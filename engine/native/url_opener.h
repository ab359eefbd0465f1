#pragma once

#include <string>
#include <string_view>

namespace engine::native {

// A web address a browser may be handed: "https://" or "http://", then no spaces, quotes,
// backslashes or control characters.
bool IsWebAddress(std::string_view url);

// Hands a web address to the desktop's opener (xdg-open) as its one argument, never through a
// shell, and does not wait for it. False, logged, when the address is refused or no opener starts.
bool OpenWithSystem(const std::string& url);

}  // namespace engine::native
