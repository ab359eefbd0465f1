#pragma once

namespace Tavrin::Application::Controllers {

// What the finish entry waits, in unscaled seconds, before it shows the finish screen: after a
// race lost on foot, and before the missions popup a ready mission brings. The headless player
// reads them to keep its taps in step with the race.
inline constexpr float kFinishLostOnFootWait = 1.2f;
inline constexpr float kFinishMissionReadyWait = 1.0f;

}  // namespace Tavrin::Application::Controllers
