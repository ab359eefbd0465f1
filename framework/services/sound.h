#pragma once

#include <functional>
#include <string_view>

#include "framework/core/events.h"
#include "framework/services/switch.h"

namespace Tavrin {

// The sound-effects switch; default when nothing is stored: audio.sound.isEnableByDefault.
// Playback belongs to the audio layer, which hands over how to stop every playing sound.
// Disable alone leaves playing sounds running.
class Sound : public Detail::ToggleFacade<Sound, Events::SoundEnabled, Events::SoundDisabled> {
  public:
    static constexpr std::string_view storageKey = "states.sound";

    static void EnsureInitialized();
    // Turning the switch off through these also stops every playing sound.
    static State ChangeState(State state);
    static State ToggleState();
    // Stops every playing sound node.
    static void Stop();
    // How Stop reaches the audio nodes; empty until the audio layer sets it.
    static void SetStopAll(std::function<void()> stopAll);

  private:
    static void OnApplicationLoaded();
};

}  // namespace Tavrin
