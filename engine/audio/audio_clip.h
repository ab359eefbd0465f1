#pragma once

#include <cstdint>
#include <filesystem>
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
    // Checks a file as Decode does but keeps only the clip's format and length (of a WAV file only
    // the header is read): the samples are read and decoded the first time data() or buffer() asks
    // for them, which a game that plays silently never does. Errors name `source`.
    static std::shared_ptr<AudioClip> OpenFile(std::string name, const std::filesystem::path& file,
                                               const std::string& source);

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
    // The samples, decoded first if the clip was opened from a file; empty when that file can no
    // longer be decoded (logged once; the clip then plays silently with the same timing).
    std::span<const std::int16_t> data() const;
    // Whether the samples are in memory.
    bool samplesLoaded() const { return !data_.empty() || frames_ == 0; }

    // OpenAL buffer holding the samples, 0 in silent mode. Engine use.
    unsigned buffer();
    void ReleaseBuffer();

  private:
    AudioClip() = default;
    void LoadSamples() const;

    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::int64_t frames_ = 0;
    mutable std::vector<std::int16_t> data_;
    // The file whose samples are still to be decoded, and the name its errors give; empty once read.
    mutable std::filesystem::path file_;
    std::string source_;
    unsigned buffer_ = 0;
    std::uint64_t bufferDevice_ = 0;  // device generation the buffer belongs to
};

}  // namespace engine::audio
