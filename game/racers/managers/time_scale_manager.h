#pragma once

namespace Tavrin::Application::Managers {

// The slow motion of the finish: the engine's time scale and physics step around the jetpack phase.
// Time is normal outside it, and every reset and Finish entry restores it.
class TimeScaleManager {
  public:
    // The physics step while the jetpack flies, seconds.
    static constexpr float jetpackFixedDeltaTime = 1.f / 60.f;
    static constexpr float jetpackTimeScale = 0.1f;
    static constexpr float tutorialJetpackTimeScale = 0.03f;

    // Remembers the physics step as the default and subscribes the game and reset events, once.
    static void EnsureInitialized();
    // Binds the Jetpack and Finish entries.
    static void BindHandlers();

    // Raises TimeScaleChangeStarted, kills the running change without completing it and tweens the
    // time scale from where it is now to endValue over time seconds of real time.
    static void ChangeTimeScale(float time, float endValue);
    // Raises TimeScaleChangeReset, kills the running change, time scale 1 at once.
    static void ResetTimeScale();
    // Physics step back to the one captured at start-up.
    static void ResetFixedDeltaTime();

    static float defaultFixedDeltaTime();
};

}  // namespace Tavrin::Application::Managers
