#pragma once

namespace Tavrin::Application {

// The UI machine, the screens, the popup bases, the finish panels and the reset curtain.
void RegisterFlowStartup();
// The template classes alone.
void RegisterFlowTypes();

}  // namespace Tavrin::Application
