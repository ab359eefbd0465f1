#pragma once

#include <functional>
#include <string_view>

#include "framework/services/slot.h"

namespace Tavrin {

// The music switch, with a third value Paused that is never stored. Forced off, unsaved, while
// music is not available. Playback belongs to the audio layer, which hands over the node actions.
class Music {
  public:
    enum class State { Enabled = 0, Disabled = 1, Paused = 2 };
    static constexpr std::string_view storageKey = "states.music";

    struct Slots {
        Slot<bool()> isAvailable;  // default: answers true
    };
    // What pausing, resuming and stopping do to the music nodes.
    struct Playback {
        std::function<void()> pauseAll;
        std::function<void()> resumeAll;
        std::function<void()> stopAll;
    };

    static void EnsureInitialized();
    static Slots& slots();
    static void SetPlayback(Playback playback);

    // Enabled until ApplicationLoaded reads the stored value (default: audio.music.isEnableByDefault).
    static State state();
    static bool IsEnabled() { return state() == State::Enabled; }
    // Set, save, raise MusicEnabled / MusicDisabled.
    static void Enable();
    static void Disable();
    // Paused (not saved), pause the nodes, raise MusicPaused.
    static void Pause();
    // Enabled and saved, resume the nodes, raise MusicResumed.
    static void Resume();
    // Stops every music node and raises MusicStopped; the state stays.
    static void Stop();
    static void SetState(State state);
    static void SaveState();
    static State ChangeState(State state);
    static State ToggleState();
    static bool IsAvailable();
};

}  // namespace Tavrin
