/*
 * Keeps the music state, starts music nodes from the pool and applies pause, resume and stop to
 * the active ones. The state is loaded from storage when the application has loaded, and play
 * requests are refused unless it is Enabled. ChangeState() and ToggleState() choose among the
 * single steps, which update the state, save it where needed, run the playback action and then
 * raise their event. State, slots and playback share one facade state that a reset makes afresh.
 */
#include "framework/services/music.h"

#include "framework/core/events.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/pools_manager.h"
#include "framework/services/audio/active_nodes.h"
#include "framework/services/audio/entities/music.h"
#include "framework/services/audio/reference.h"
#include "framework/services/facade_state.h"
#include "framework/services/service_settings.h"
#include "framework/services/switch.h"

namespace Tavrin {
namespace {

using MusicNode = Audio::Entities::Music;

// Serves as the initial playback and as the filler for actions that SetPlayback() is not given.
Music::Playback PoolPlayback() {
    return {
        [] { Audio::ForEachActive<MusicNode>([](MusicNode& node) { node.Pause(); }); },
        [] { Audio::ForEachActive<MusicNode>([](MusicNode& node) { node.Resume(); }); },
        [] { Audio::ForEachActive<MusicNode>([](MusicNode& node) { node.Stop(); }); },
    };
}

struct MusicState {
    Music::Slots slots;
    Music::Playback playback = PoolPlayback();
    Music::State state = Music::State::Enabled;
};

void Unsubscribe();

// Each access passes the reset callback, since FacadeState takes it from whichever call starts the
// state.
MusicState& Current() {
    return Detail::FacadeState<MusicState>::Get("Tavrin.Music", &Unsubscribe);
}

void Run(const std::function<void()>& action) {
    if (action) action();
}

void OnApplicationLoaded() {
    const SwitchState fallback =
        ServiceSettings::Get().musicEnabledByDefault ? SwitchState::Enabled : SwitchState::Disabled;
    // The casts here and in SaveState() rely on Enabled and Disabled having the same numeric
    // values in both enums.
    Current().state = static_cast<Music::State>(Detail::ReadStoredState(Music::storageKey, fallback));
    // Changes the state in memory without saving, so the stored choice survives a run in which
    // music is unavailable.
    if (!Music::IsAvailable()) Current().state = Music::State::Disabled;
}

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Music",
                                  {Subscriptions::On(Events::ApplicationLoaded, &OnApplicationLoaded)});
    return handlers;
}

void Unsubscribe() {
    Handlers().Unsubscribe();
}

}  // namespace

void Music::EnsureInitialized() {
    if (Handlers().subscribed()) return;
    // Uses Current() because slots() would call this method again before the subscription ends the
    // recursion.
    Current().slots.isAvailable.Append([] { return true; });
    Handlers().Subscribe();
}

Music::Slots& Music::slots() {
    EnsureInitialized();
    return Current().slots;
}

// Replaces all three actions at once. Those left empty fall back to the pool versions, so an empty
// Playback restores the default behaviour.
void Music::SetPlayback(Playback playback) {
    const Playback pools = PoolPlayback();
    if (!playback.pauseAll) playback.pauseAll = pools.pauseAll;
    if (!playback.resumeAll) playback.resumeAll = pools.resumeAll;
    if (!playback.stopAll) playback.stopAll = pools.stopAll;
    Current().playback = std::move(playback);
}

Audio::NodeHandle Music::Play(const Audio::Reference& reference, float pitch, float volume, bool loop) {
    // The state is tested first, so a refused request uses no random draw. Paused refuses too.
    // With chance 0.25, a draw of 0.2 plays and one of 0.6 returns an empty handle.
    if (state() != State::Enabled || !reference.DrawChance()) return {};
    return Managers::PoolsManager::CreateElement<MusicNode>().Play(reference, pitch, volume, loop);
}

// Takes the pitch as given, without asking the reference for its target pitch.
Audio::NodeHandle Music::Play(const Audio::Reference& reference, float pitch) {
    return Play(reference, pitch, reference.GetTargetVolume(), false);
}

Audio::NodeHandle Music::Play(const Audio::Reference& reference, bool loop) {
    // The target pitch is worked out before the state and chance checks, so GetTargetPitch() runs
    // even for a request that is then refused.
    return Play(reference, reference.GetTargetPitch(), reference.GetTargetVolume(), loop);
}

Music::State Music::state() {
    EnsureInitialized();
    return Current().state;
}

void Music::Enable() {
    EnsureInitialized();
    Current().state = State::Enabled;
    SaveState();
    Events::MusicEnabled.Call();
}

void Music::Disable() {
    EnsureInitialized();
    // Leaves playing nodes alone; ChangeState() and ToggleState() follow this call with Stop() to
    // silence them.
    Current().state = State::Disabled;
    SaveState();
    Events::MusicDisabled.Call();
}

void Music::Pause() {
    EnsureInitialized();
    // Not saved, so after a restart the last stored choice applies rather than the pause.
    Current().state = State::Paused;
    Run(Current().playback.pauseAll);
    Events::MusicPaused.Call();
}

void Music::Resume() {
    EnsureInitialized();
    Current().state = State::Enabled;
    SaveState();
    Run(Current().playback.resumeAll);
    Events::MusicResumed.Call();
}

void Music::Stop() {
    EnsureInitialized();
    // Stops the nodes but keeps the state, so new music can still start if it is Enabled.
    Run(Current().playback.stopAll);
    Events::MusicStopped.Call();
}

void Music::SetState(State state) {
    EnsureInitialized();
    // Sets the value alone: no save, no playback action and no event.
    Current().state = state;
}

void Music::SaveState() {
    EnsureInitialized();
    // Paused is never stored: the last stored choice stays until the music is resumed.
    if (Current().state == State::Paused) return;
    Detail::SaveStoredState(storageKey, static_cast<SwitchState>(Current().state));
}

Music::State Music::ChangeState(State state) {
    EnsureInitialized();
    const State current = Current().state;
    // Asking for the current state does nothing, so it neither saves nor raises an event again.
    if (state == current) return current;
    switch (state) {
        case State::Paused:
            Pause();
            break;
        case State::Disabled:
            Disable();
            Stop();
            break;
        case State::Enabled:
            // Leaving Paused needs Resume(), because Enable() would not run the resume action and
            // paused nodes would stay silent.
            current == State::Paused ? Resume() : Enable();
            break;
    }
    // Read again because listeners of the events raised above may have changed the state.
    return Current().state;
}

Music::State Music::ToggleState() {
    EnsureInitialized();
    switch (Current().state) {
        // A paused state toggles to Enabled, not to Disabled.
        case State::Paused:
            Resume();
            break;
        case State::Disabled:
            Enable();
            break;
        case State::Enabled:
            Disable();
            Stop();
            break;
    }
    return Current().state;
}

bool Music::IsAvailable() {
    return slots().isAvailable();
}

}  // namespace Tavrin
