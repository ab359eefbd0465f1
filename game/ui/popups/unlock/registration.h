#pragma once

namespace Tavrin::Application {

// The unlock bars, the offer popups and the presentation screens, by their template names.
void RegisterUnlockTypes();

}  // namespace Tavrin::Application
