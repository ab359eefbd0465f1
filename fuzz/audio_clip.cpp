// Sound decoding (WAV, and Ogg Vorbis chosen by content) as the audio loader does it.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::LoadInput<engine::audio::AudioClip>("Audio/input.wav", data, size,
                                              engine::audio::RegisterAssetLoaders);
    return 0;
}
