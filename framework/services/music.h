#pragma once

#include <functional>
#include <string_view>

#include "framework/services/audio/node_handle.h"
#include "framework/services/slot.h"

namespace Tavrin {

namespace Audio {
struct Reference;
}

// The music switch, with a third value Paused that is never stored. Forced off, unsaved, while
// music is not available; and the player of music on pooled nodes.
class Music {
  public:
    enum class State { Enabled = 0, Disabled = 1, Paused = 2 };
    static constexpr std::string_view storageKey = "states.music";

    struct Slots {
        Slot<bool()> isAvailable;  // default: answers true
    };
    // What pausing, resuming and stopping do to the music nodes; by default they walk the pool.
    struct Playback {
        std::function<void()> pauseAll;
        std::function<void()> resumeAll;
        std::function<void()> stopAll;
    };

    static void EnsureInitialized();
    static Slots& slots();
    // Replaces the node actions (tests count the calls); an empty one walks the pool again.
    static void SetPlayback(Playback playback);

    // Plays the reference on a node of the Music pool. A null handle, with no node taken, when the
    // switch is not Enabled or a draw in [0, 1] is above the chance. The clip is not checked: a
    // reference without one gives a node that is back in its pool at once (a stale handle).
    static Audio::NodeHandle Play(const Audio::Reference& reference, float pitch, float volume, bool loop);
    // The reference's target volume, not looping.
    static Audio::NodeHandle Play(const Audio::Reference& reference, float pitch);
    // The reference's target pitch and volume.
    static Audio::NodeHandle Play(const Audio::Reference& reference, bool loop);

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
