#pragma once

namespace Tavrin {
class Subscriptions;
}

namespace Tavrin::Managers {

// Sets the tween engine up once and pauses every tween while the application is paused. Resuming
// plays every tween, also those an entity had paused itself.
class TweensManager {
  public:
    static constexpr int kSequences = 100;  // room made up front
    static constexpr int kTweens = 500;

    static void EnsureInitialized();

  private:
    static Subscriptions& Handlers();
    static void OnApplicationPaused(bool paused);
    static void OnApplicationResumed();
};

}  // namespace Tavrin::Managers
