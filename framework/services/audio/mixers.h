#pragma once

#include <string_view>

namespace Tavrin::Audio {

// The game's mixer: "Main", whose "Music" group carries the theme and exposes its low-pass
// cut-off as "lowpass" (Hz) for the menu muffle.
class Mixers {
  public:
    static constexpr std::string_view mainMixerName = "Main";
    static constexpr std::string_view musicGroupName = "Music";
    static constexpr std::string_view lowpassParameter = "lowpass";

    // Creates the mixer unless it exists; references naming its groups call this before looking.
    static void EnsureCreated();
};

}  // namespace Tavrin::Audio
