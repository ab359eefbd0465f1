#pragma once

namespace Tavrin {
class Subscriptions;
}

namespace Tavrin::Managers {

// Ties the music and sound switches to the application's life: announces the switches that are
// on when the application starts, pauses music while the application is paused (without storing
// Paused) and resumes it after.
class AudioManager {
  public:
    static void EnsureInitialized();

  private:
    static Subscriptions& Handlers();
    static void OnApplicationStarted();
    static void OnApplicationPaused(bool paused);
    static void OnApplicationResumed();
};

}  // namespace Tavrin::Managers
