#include "framework/managers/tweens_manager.h"

#include "engine/tween/tweens.h"
#include "framework/core/events.h"

namespace Tavrin::Managers {

namespace {
bool g_initialized = false;
}

void TweensManager::EnsureInitialized() {
    if (g_initialized) return;
    g_initialized = true;
    Events::ApplicationPaused += &TweensManager::OnApplicationPaused;
    Events::ApplicationResumed += &TweensManager::OnApplicationResumed;
    engine::tween::Reserve({kSequences, kTweens});
}

// Whatever the argument says: the event only comes when the application goes to the background.
void TweensManager::OnApplicationPaused(bool /*paused*/) {
    engine::tween::PauseAll();
}

void TweensManager::OnApplicationResumed() {
    engine::tween::PlayAll();
}

void TweensManager::ResetForTests() {
    if (!g_initialized) return;
    g_initialized = false;
    Events::ApplicationPaused -= &TweensManager::OnApplicationPaused;
    Events::ApplicationResumed -= &TweensManager::OnApplicationResumed;
}

}  // namespace Tavrin::Managers
