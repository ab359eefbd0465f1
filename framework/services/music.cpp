#include "framework/services/music.h"

#include "framework/core/events.h"
#include "framework/services/service_settings.h"
#include "framework/services/switch.h"

namespace Tavrin {
namespace {

struct MusicState {
    Music::Slots slots;
    Music::Playback playback;
    Music::State state = Music::State::Enabled;
};

MusicState& Current() {
    static MusicState current;
    return current;
}

void Run(const std::function<void()>& action) {
    if (action) action();
}

void OnApplicationLoaded() {
    const SwitchState fallback =
        ServiceSettings::Get().musicEnabledByDefault ? SwitchState::Enabled : SwitchState::Disabled;
    Current().state = static_cast<Music::State>(Detail::ReadStoredState(Music::storageKey, fallback));
    if (!Music::IsAvailable()) Current().state = Music::State::Disabled;
}

}  // namespace

void Music::EnsureInitialized() {
    static const bool initialized = [] {
        Current().slots.isAvailable.Append([] { return true; });
        Events::ApplicationLoaded += &OnApplicationLoaded;
        return true;
    }();
    (void)initialized;
}

Music::Slots& Music::slots() {
    EnsureInitialized();
    return Current().slots;
}

void Music::SetPlayback(Playback playback) {
    Current().playback = std::move(playback);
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
    Current().state = State::Disabled;
    SaveState();
    Events::MusicDisabled.Call();
}

void Music::Pause() {
    EnsureInitialized();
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
    Run(Current().playback.stopAll);
    Events::MusicStopped.Call();
}

void Music::SetState(State state) {
    EnsureInitialized();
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
            current == State::Paused ? Resume() : Enable();
            break;
    }
    return Current().state;
}

Music::State Music::ToggleState() {
    EnsureInitialized();
    switch (Current().state) {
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
