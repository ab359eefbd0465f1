#include "framework/managers/tweens_manager.h"

#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"

namespace Tavrin::Managers {

namespace {
// Nothing but its handlers.
struct State {};
using Manager = StaticManager<State>;
}  // namespace

Subscriptions& TweensManager::Handlers() {
    static Subscriptions handlers(
        "Tavrin.Managers.TweensManager",
        {Subscriptions::On(Events::ApplicationPaused, &TweensManager::OnApplicationPaused),
         Subscriptions::On(Events::ApplicationResumed, &TweensManager::OnApplicationResumed)});
    return handlers;
}

void TweensManager::EnsureInitialized() {
    static constexpr Manager::Definition kManager{.handlers = &Handlers};
    if (!Manager::Start(kManager)) return;
    engine::tween::Reserve({kSequences, kTweens});
}

// Whatever the argument says: the event only comes when the application goes to the background.
void TweensManager::OnApplicationPaused(bool /*paused*/) {
    engine::tween::PauseAll();
}

void TweensManager::OnApplicationResumed() {
    engine::tween::PlayAll();
}

}  // namespace Tavrin::Managers
