#pragma once

#include <functional>
#include <string_view>

#include "framework/core/events.h"
#include "framework/services/audio/node_handle.h"
#include "framework/services/switch.h"

namespace Tavrin {

class Subscriptions;

namespace Audio {
struct Reference;
}

// The sound-effects switch (default when nothing is stored: audio.sound.isEnableByDefault) and the
// player of effects on pooled nodes. Disable alone leaves playing sounds running.
class Sound : public Detail::ToggleFacade<Sound, Events::SoundEnabled, Events::SoundDisabled> {
  public:
    static constexpr std::string_view storageKey = "states.sound";

    static void EnsureInitialized();
    // Turning the switch off through these also stops every playing sound.
    static State ChangeState(State state);
    static State ToggleState();
    // Plays the reference on a node of the Sound pool, or of the SoundSpatial pool for a spatial
    // reference. A null handle, with no node taken, when the switch is not Enabled, the reference
    // has no clip, or a draw in [0, 1] is above its chance.
    static Audio::NodeHandle Play(const Audio::Reference& reference, float pitch, float volume, bool loop);
    // The reference's target volume, not looping.
    static Audio::NodeHandle Play(const Audio::Reference& reference, float pitch);
    // The reference's target pitch (drawn when random) and volume: the game's usual form.
    static Audio::NodeHandle Play(const Audio::Reference& reference, bool loop);

    // Stops every playing sound node, spatial ones too.
    static void Stop();
    // Replaces how Stop reaches the nodes (tests count the calls); empty: back to walking the pools.
    static void SetStopAll(std::function<void()> stopAll);

  private:
    static Subscriptions& Handlers();
    static void OnApplicationLoaded();
};

}  // namespace Tavrin
