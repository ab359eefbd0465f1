#pragma once

namespace Tavrin::Application {

// The racers' and the race camera's classes, the touch surface's load phase, and the race
// managers' start-up entries. After the world's classes.
void RegisterRacersStartup();

}  // namespace Tavrin::Application
