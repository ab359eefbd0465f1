#include "framework/managers/tweens_manager.h"

#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"

namespace Tavrin::Managers {

namespace {
constexpr std::string_view kName = "Tavrin.Managers.TweensManager";
}

Subscriptions& TweensManager::Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Events::ApplicationPaused, &TweensManager::OnApplicationPaused),
                Subscriptions::On(Events::ApplicationResumed, &TweensManager::OnApplicationResumed)});
    return handlers;
}

void TweensManager::EnsureInitialized() {
    if (Handlers().subscribed()) return;
    ResetRegistry::Register(kName, &TweensManager::Reset);
    Handlers().Subscribe();
    engine::tween::Reserve({kSequences, kTweens});
}

// Whatever the argument says: the event only comes when the application goes to the background.
void TweensManager::OnApplicationPaused(bool /*paused*/) {
    engine::tween::PauseAll();
}

void TweensManager::OnApplicationResumed() {
    engine::tween::PlayAll();
}

void TweensManager::Reset() {
    Handlers().Unsubscribe();
}

}  // namespace Tavrin::Managers
