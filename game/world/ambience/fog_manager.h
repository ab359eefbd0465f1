#pragma once

namespace Tavrin::Application::Managers {

// Closes the fog in when the player crosses the finish line; every reset puts back the scene's own
// fog distances.
class FogManager {
  public:
    // Remembers the scene's fog start and end as the defaults and subscribes Reset and
    // PlayerFinished, once.
    static void EnsureInitialized();

    // The tuning record's isFinishFogEnabled.
    static bool IsEnable();
    // Tweens the fog start and end distances (world units) from where they are to these over time
    // seconds of real time, so the finish slow motion does not slow them. A change still running
    // is dropped first.
    static void ChangeFog(float time, float start, float end);

    static float defaultFogStart();
    static float defaultFogEnd();
};

}  // namespace Tavrin::Application::Managers
