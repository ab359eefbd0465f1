#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

// Decoded sound: 16-bit PCM, interleaved channels. Shared by every source that plays it.
class AudioClip {
  public:
    // From interleaved samples; frequency in Hz, channels 1 or 2.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<std::int16_t> samples);
    // WAV (PCM 8/16/24/32-bit or float) or OGG Vorbis, chosen by content. Throws std::runtime_error
    // naming `source` and the reason when the bytes are not a sound.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes,
                                             const std::string& source);
    // Reads and decodes a file; the clip's name is the file name without folder and extension.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    std::int64_t samples() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? float(double(frames_) / frequency_) : 0.f; }
    std::span<const std::int16_t> data() const { return data_; }

    // OpenAL buffer holding the samples, 0 in silent mode. Engine use.
    unsigned buffer();
    void ReleaseBuffer();

  private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::int64_t frames_ = 0;
    std::vector<std::int16_t> data_;
    unsigned buffer_ = 0;
    std::uint64_t bufferDevice_ = 0;  // device generation the buffer belongs to
};

}  // namespace engine::audio
