#pragma once

namespace Tavrin::Inspector {

// The event assets' part of start-up: the asset classes data files may name, and the two
// subscribers in the start-up walk.
void RegisterInspectorStartup();

}  // namespace Tavrin::Inspector
