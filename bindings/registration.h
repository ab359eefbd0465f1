#pragma once

namespace Tavrin::Bindings {

// Registers every service binding (the publisher adapter and the Android bridge) in the earliest
// load phase. The app calls it once, before the load phases run.
void RegisterLoadPhases();

}  // namespace Tavrin::Bindings
