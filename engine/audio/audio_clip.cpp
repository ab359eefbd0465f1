#include "engine/audio/audio_clip.h"

#include <AL/al.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/detail/audio_system.h"

namespace engine::audio {
namespace {

[[noreturn]] void Fail(const std::string& source, const std::string& reason) {
    throw std::runtime_error(source + ": " + reason);
}

std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::vector<std::int16_t> ReadWav(std::span<const std::uint8_t> b, const std::string& source, int& channels,
                                  int& frequency) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        Fail(source, "not a RIFF/WAVE file");
    int format = 0, bits = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + pos;
        const std::size_t size = U32(chunk + 4);
        const std::size_t body = pos + 8;
        if (body + size > b.size())
            Fail(source, "chunk '" + std::string(chunk, chunk + 4) + "' runs past the end");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) Fail(source, "fmt chunk too short");
            format = U16(b.data() + body);
            channels = U16(b.data() + body + 2);
            frequency = int(U32(b.data() + body + 4));
            bits = U16(b.data() + body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(b.data() + body + 24);  // extensible
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) Fail(source, "data chunk before fmt chunk");
            if (channels < 1 || channels > 2)
                Fail(source, "unsupported channel count " + std::to_string(channels));
            if (frequency <= 0) Fail(source, "bad sample rate");
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool flt = format == 3 && bits == 32;
            if (!pcm && !flt)
                Fail(source, "unsupported sample format " + std::to_string(format) + "/" +
                                 std::to_string(bits) + " bit");
            const std::size_t bytes = std::size_t(bits / 8);
            const std::size_t count = size / bytes;
            std::vector<std::int16_t> out(count - count % std::size_t(channels));
            const std::uint8_t* p = b.data() + body;
            for (std::size_t i = 0; i < out.size(); ++i, p += bytes) {
                if (flt) {
                    float f;
                    std::memcpy(&f, p, 4);
                    f = f < -1.f ? -1.f : f > 1.f ? 1.f : f;
                    out[i] = std::int16_t(f * 32767.f);
                } else if (bits == 8) {
                    out[i] = std::int16_t((int(p[0]) - 128) << 8);
                } else {
                    // Keep the two most significant bytes (little endian).
                    out[i] = std::int16_t(U16(p + bytes - 2));
                }
            }
            return out;
        }
        pos = body + size + (size & 1);
    }
    Fail(source, "no data chunk");
}

std::vector<std::int16_t> ReadOgg(std::span<const std::uint8_t> b, const std::string& source, int& channels,
                                  int& frequency) {
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(b.data(), int(b.size()), &channels, &frequency, &decoded);
    if (frames < 0 || !decoded) Fail(source, "not a readable Ogg Vorbis stream");
    if (channels < 1 || channels > 2) {
        std::free(decoded);
        Fail(source, "unsupported channel count " + std::to_string(channels));
    }
    std::vector<std::int16_t> out(decoded, decoded + std::size_t(frames) * std::size_t(channels));
    std::free(decoded);
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<std::int16_t> samples) {
    if (channels < 1 || channels > 2) throw std::invalid_argument(name + ": channels must be 1 or 2");
    if (frequency <= 0) throw std::invalid_argument(name + ": frequency must be positive");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = std::int64_t(samples.size() / std::size_t(channels));
    samples.resize(std::size_t(clip->frames_) * std::size_t(channels));
    clip->data_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes,
                                             const std::string& source) {
    int channels = 0, frequency = 0;
    std::vector<std::int16_t> samples;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        samples = ReadOgg(bytes, source, channels, frequency);
    else
        samples = ReadWav(bytes, source, channels, frequency);
    return Create(std::move(name), channels, frequency, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open the file");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(std::filesystem::path(path).stem().string(), bytes, path);
}

AudioClip::~AudioClip() {
    ReleaseBuffer();
}

unsigned AudioClip::buffer() {
    auto& system = detail::AudioSystem::Get();
    if (!system.hasDevice() || frames_ == 0) return 0;
    if (buffer_ && bufferDevice_ == system.deviceGeneration()) return buffer_;
    buffer_ = 0;
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(id, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data_.data(),
                 ALsizei(data_.size() * sizeof(std::int16_t)), frequency_);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffer_ = id;
    bufferDevice_ = system.deviceGeneration();
    return buffer_;
}

void AudioClip::ReleaseBuffer() {
    if (!buffer_ || !detail::AudioSystem::alive()) return;
    auto& system = detail::AudioSystem::Get();
    if (buffer_ && system.hasDevice() && bufferDevice_ == system.deviceGeneration()) {
        ALuint id = buffer_;
        system.ForgetBuffer(id);
        alDeleteBuffers(1, &id);
    }
    buffer_ = 0;
}

}  // namespace engine::audio
