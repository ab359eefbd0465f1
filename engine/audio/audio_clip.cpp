/*
 * Turns WAV and Ogg Vorbis bytes into 16-bit interleaved clips and uploads them to OpenAL on
 * demand. Decode picks the reader by content and ends in Create, which checks the format and
 * counts the frames. OpenFile fills in only format and length and leaves file_ set; the first
 * data() call then has LoadSamples decode that file and clear file_. buffer() takes its samples
 * from data(), so an unread clip is decoded there too, and ties the uploaded buffer to the current
 * device generation.
 */
#include "engine/audio/audio_clip.h"

#include <AL/al.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include <spdlog/spdlog.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/detail/audio_system.h"

namespace engine::audio {
namespace {

[[noreturn]] void Fail(const std::string& source, const std::string& reason) {
    throw std::runtime_error(source + ": " + reason);
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file, const std::string& source) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(source, "cannot open the file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Assembled byte by byte, so the little-endian value comes out right on any host and at any
// alignment.
std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

// Where a WAV file's samples are and how they are stored.
struct WavLayout {
    int channels = 0, frequency = 0, format = 0, bits = 0;
    std::size_t dataOffset = 0, dataSize = 0;

    std::size_t sampleBytes() const { return std::size_t(bits / 8); }
    // Whole frames only: a trailing partial frame is dropped.
    std::size_t sampleCount() const {
        // Relies on ReadWavLayout having checked bits and channels, as either being zero would
        // divide by zero. Eleven bytes of 16-bit stereo give 5 samples, of which 4 make whole
        // frames.
        const std::size_t count = dataSize / sampleBytes();
        return count - count % std::size_t(channels);
    }
};

// Walks the chunks up to the data chunk. `read(offset, size)` hands the bytes of that range, which
// lies inside the file's `fileSize` bytes; the data chunk's body is never read.
template <class Read>
WavLayout ReadWavLayout(const Read& read, std::size_t fileSize, const std::string& source) {
    if (fileSize < 12) Fail(source, "not a RIFF/WAVE file");
    const std::uint8_t* riff = read(0, 12);
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        Fail(source, "not a RIFF/WAVE file");
    WavLayout layout;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= fileSize) {
        const std::uint8_t* chunk = read(pos, 8);
        // Id and size are copied out before the next read, because OpenFile's reader reuses one
        // buffer and overwrites what chunk points to.
        const std::string id(chunk, chunk + 4);
        const std::size_t size = U32(chunk + 4);
        const std::size_t body = pos + 8;
        if (body + size > fileSize) Fail(source, "chunk '" + id + "' runs past the end");
        if (id == "fmt ") {
            if (size < 16) Fail(source, "fmt chunk too short");
            // An extensible header keeps its real format code at offset 24, so 26 bytes are needed
            // to reach it; the other fields lie within the first 16.
            const std::uint8_t* fmt = read(body, size >= 26 ? 26 : 16);
            layout.format = U16(fmt);
            layout.channels = U16(fmt + 2);
            layout.frequency = int(U32(fmt + 4));
            layout.bits = U16(fmt + 14);
            if (layout.format == 0xFFFE && size >= 26) layout.format = U16(fmt + 24);  // extensible
            haveFormat = true;
        } else if (id == "data") {
            // The samples can't be interpreted without the format, and the walk stops at the data
            // chunk, so a later fmt chunk would never be seen.
            if (!haveFormat) Fail(source, "data chunk before fmt chunk");
            if (layout.channels < 1 || layout.channels > 2)
                Fail(source, "unsupported channel count " + std::to_string(layout.channels));
            if (layout.frequency <= 0) Fail(source, "bad sample rate");
            const int bits = layout.bits;
            const bool pcm = layout.format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool flt = layout.format == 3 && bits == 32;
            if (!pcm && !flt)
                Fail(source, "unsupported sample format " + std::to_string(layout.format) + "/" +
                                 std::to_string(bits) + " bit");
            layout.dataOffset = body;
            layout.dataSize = size;
            return layout;
        }
        // Chunks start on even offsets and the size leaves out the pad byte: a 5-byte body at 20
        // puts the next chunk at 26.
        pos = body + size + (size & 1);
    }
    Fail(source, "no data chunk");
}

WavLayout ReadWavLayout(std::span<const std::uint8_t> b, const std::string& source) {
    return ReadWavLayout([&](std::size_t offset, std::size_t) { return b.data() + offset; }, b.size(),
                         source);
}

// Expects a layout that ReadWavLayout accepted for these same bytes. Each sample is brought to 16
// bits on its own, so channels stay interleaved; for 24-bit input the last branch reads from p + 1
// and drops the lowest byte.
std::vector<std::int16_t> ReadWavSamples(const WavLayout& layout, std::span<const std::uint8_t> b) {
    const std::size_t bytes = layout.sampleBytes();
    std::vector<std::int16_t> out(layout.sampleCount());
    const std::uint8_t* p = b.data() + layout.dataOffset;
    for (std::size_t i = 0; i < out.size(); ++i, p += bytes) {
        if (layout.format == 3) {
            float f;
            std::memcpy(&f, p, 4);
            // Values beyond full scale are clamped first, since the scaled result would not fit 16
            // bits: 1.5 becomes 32767.
            f = f < -1.f ? -1.f : f > 1.f ? 1.f : f;
            out[i] = std::int16_t(f * 32767.f);
        } else if (layout.bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            out[i] = std::int16_t((int(p[0]) - 128) << 8);
        } else {
            // Keep the two most significant bytes (little endian).
            out[i] = std::int16_t(U16(p + bytes - 2));
        }
    }
    return out;
}

std::vector<std::int16_t> ReadWav(std::span<const std::uint8_t> b, const std::string& source, int& channels,
                                  int& frequency) {
    const WavLayout layout = ReadWavLayout(b, source);
    channels = layout.channels;
    frequency = layout.frequency;
    return ReadWavSamples(layout, b);
}

std::vector<std::int16_t> ReadOgg(std::span<const std::uint8_t> b, const std::string& source, int& channels,
                                  int& frequency) {
    short* decoded = nullptr;
    // The result counts frames, not single values, and decoded is allocated by stb_vorbis for the
    // caller to free.
    const int frames = stb_vorbis_decode_memory(b.data(), int(b.size()), &channels, &frequency, &decoded);
    if (frames < 0 || !decoded) Fail(source, "not a readable Ogg Vorbis stream");
    if (channels < 1 || channels > 2) {
        // Freed before Fail, which throws and would leak it.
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
    // Cuts a trailing partial frame: 7 stereo values make 3 frames, so 6 stay.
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
    return Decode(std::filesystem::path(path).stem().string(), ReadFile(path, path), path);
}

std::shared_ptr<AudioClip> AudioClip::OpenFile(std::string name, const std::filesystem::path& file,
                                               const std::string& source) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) Fail(source, "cannot open the file");
    const auto fileSize = static_cast<std::size_t>(std::streamoff(in.tellg()));
    std::vector<std::uint8_t> head(4);
    in.seekg(0);
    // A file under four bytes fails this read, counts as not Ogg and is then refused by
    // ReadWavLayout.
    const bool ogg =
        in.read(reinterpret_cast<char*>(head.data()), 4) && std::memcmp(head.data(), "OggS", 4) == 0;
    std::shared_ptr<AudioClip> clip;
    if (ogg) {
        // A stream's length is only known once decoded; the samples are dropped again.
        clip = Decode(std::move(name), ReadFile(file, source), source);
        clip->data_ = {};
    } else {
        const WavLayout layout = ReadWavLayout(
            [&](std::size_t offset, std::size_t size) {
                head.resize(size);
                in.clear();
                in.seekg(std::streamoff(offset));
                if (!in.read(reinterpret_cast<char*>(head.data()), std::streamsize(size)))
                    Fail(source, "cannot read the file");
                return static_cast<const std::uint8_t*>(head.data());
            },
            fileSize, source);
        clip = Create(std::move(name), layout.channels, layout.frequency, {});
        clip->frames_ = std::int64_t(layout.sampleCount() / std::size_t(layout.channels));
    }
    // An empty clip has nothing to decode later, so file_ stays empty and data() never touches the
    // disk.
    if (clip->frames_ > 0) clip->file_ = file;
    clip->source_ = source;
    return clip;
}

std::span<const std::int16_t> AudioClip::data() const {
    if (!file_.empty()) LoadSamples();
    return data_;
}

void AudioClip::LoadSamples() const {
    // Cleared before decoding, so a file that fails is not tried again and later data() calls
    // return an empty span.
    const std::filesystem::path file = std::exchange(file_, {});
    try {
        auto decoded = Decode(name_, ReadFile(file, source_), source_);
        // Playback timing already runs on the stored length and format, so a file that now differs
        // is rejected rather than mixed with them.
        if (decoded->channels_ != channels_ || decoded->frequency_ != frequency_ ||
            decoded->frames_ != frames_)
            Fail(source_, "the file changed since it was loaded");
        data_ = std::move(decoded->data_);
    } catch (const std::exception& error) {
        spdlog::error("audio: {}; the clip plays silently", error.what());
    }
}

AudioClip::~AudioClip() {
    ReleaseBuffer();
}

// Returns 0 without a device, for an empty clip, and when decoding or uploading fails; a failed
// upload stores nothing, so the next call tries again.
unsigned AudioClip::buffer() {
    auto& system = detail::AudioSystem::Get();
    if (!system.hasDevice() || frames_ == 0) return 0;
    // An id is good only for the device generation it was made in; after a change it is dropped
    // and the samples are uploaded anew.
    if (buffer_ && bufferDevice_ == system.deviceGeneration()) return buffer_;
    buffer_ = 0;
    const std::span<const std::int16_t> samples = data();
    if (samples.empty()) return 0;
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(id, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 ALsizei(samples.size() * sizeof(std::int16_t)), frequency_);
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
        // Comes before the delete, as OpenAL refuses to delete a buffer still attached to a
        // source.
        system.ForgetBuffer(id);
        alDeleteBuffers(1, &id);
    }
    buffer_ = 0;
}

}  // namespace engine::audio
