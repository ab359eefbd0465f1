/*
 * Keeps a pool of OpenAL sources, the voices, and mirrors onto them the state of the audio sources
 * in the playing list. Open builds the device, context, voices and filters and Close takes them
 * down; neither empties the playing list, so playback carries over to the next device. Update
 * advances a source's own clock before touching its voice, so timing runs the same without a
 * device. The per-voice lists share one index and are sized together in Open.
 */
#include "engine/audio/detail/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/keep_loaded.h"
#include "engine/core/scene_object.h"

namespace engine::audio::detail {
namespace {

constexpr int kVoices = 32;

// Extension functions, looked up at run time in Open. They are called only once all four were
// found.
LPALGENFILTERS pGenFilters = nullptr;
LPALDELETEFILTERS pDeleteFilters = nullptr;
LPALFILTERI pFilteri = nullptr;
LPALFILTERF pFilterf = nullptr;

// OpenAL is right-handed with -z ahead; the game looks down +z.
void ToAl(const glm::vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// The EFX low-pass is a high shelf: map a cut-off in Hz to the shelf's high-frequency gain.
float HighGainFor(float hz) {
    // The cut-off's place on a logarithmic scale, 0 at 10 Hz and 1 at 22000 Hz. 1000 Hz gives t =
    // 2 / 3.34 = 0.6 and a gain of about 0.36. Clamping first keeps zero and negative values out
    // of the logarithm.
    const float t = (std::log10(std::clamp(hz, 10.f, 22000.f)) - 1.f) / (std::log10(22000.f) - 1.f);
    return std::clamp(t * t, 0.001f, 1.f);
}

}  // namespace

bool g_alive = false;

AudioSystem& AudioSystem::Get() {
    static AudioSystem system;
    g_alive = true;
    return system;
}

// Also false before the first Get(). Unlike Get(), asking does not build the system.
bool AudioSystem::alive() {
    return g_alive;
}

AudioSystem::~AudioSystem() {
    Close();
    g_alive = false;
}

void AudioSystem::Open(DeviceMode mode) {
    Close();
    // Set before anything can fail, so EnsureOpen does not try again after a failed or silent
    // open.
    opened_ = true;
    if (mode == DeviceMode::Silent) return;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        spdlog::info("audio: no sound device, playing silently");
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        spdlog::info("audio: cannot create a context, playing silently");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    // Stored only once both exist: a non-null context_ means a device that can be used, and a
    // failed open leaves Close nothing to undo.
    device_ = device;
    context_ = context;
    KeepLoadedLibrariesUntilExit();
    ++generation_;
    // Gain falls in a straight line between the two distances: with 1 and 500, a source 250.5 away
    // plays at half gain.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    efx_ = alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE;
    if (efx_) {
        pGenFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        pDeleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        pFilteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        pFilterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
        efx_ = pGenFilters && pDeleteFilters && pFilteri && pFilterf;
    }
    voices_.resize(kVoices);
    alGenSources(kVoices, voices_.data());
    // No voices are generated on failure. With the lists empty AcquireVoice returns -1 and every
    // source plays silently.
    if (alGetError() != AL_NO_ERROR) voices_.clear();
    busy_.assign(voices_.size(), false);
    sent_.assign(voices_.size(), Sent{});
    loaded_.assign(voices_.size(), 0);
    if (efx_ && !voices_.empty()) {
        filters_.resize(voices_.size());
        pGenFilters(ALsizei(filters_.size()), filters_.data());
        for (ALuint f : filters_) pFilteri(f, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    }
    // Sources already playing pick the device up where their playheads are.
    for (AudioSource* s : playing_)
        if (s->state_ == AudioSource::State::Playing) s->PushToVoice(true);
}

void AudioSystem::Close() {
    // Voice indices mean nothing once the lists are cleared. State and playhead stay, for Open to
    // resume from.
    for (AudioSource* s : playing_) s->voice_ = -1;
    if (context_) {
        if (!voices_.empty()) {
            for (ALuint v : voices_) alSourcei(v, AL_BUFFER, 0);
            alDeleteSources(ALsizei(voices_.size()), voices_.data());
        }
        if (!filters_.empty()) pDeleteFilters(ALsizei(filters_.size()), filters_.data());
        // The deletions above need the context current. It must then be released before it is
        // destroyed, and destroyed before its device closes.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
        alcCloseDevice(static_cast<ALCdevice*>(device_));
    }
    // Buffers died with the context; clips notice through the generation.
    voices_.clear();
    filters_.clear();
    busy_.clear();
    sent_.clear();
    loaded_.clear();
    context_ = device_ = nullptr;
    opened_ = false;
}

void AudioSystem::Add(AudioSource& s) {
    // registry_ is both the index in playing_ and the mark of membership, so adding twice does
    // nothing.
    if (s.registry_ >= 0) return;
    s.registry_ = static_cast<int>(playing_.size());
    playing_.push_back(&s);
}

void AudioSystem::Remove(AudioSource& s) {
    if (s.registry_ < 0) return;
    // Constant-time removal: taking A out of [A, B, C] leaves [C, B]. When s is itself the last
    // entry it is briefly given its own index again, so the -1 has to come last.
    AudioSource* last = playing_.back();
    playing_[std::size_t(s.registry_)] = last;
    last->registry_ = s.registry_;
    playing_.pop_back();
    s.registry_ = -1;
}

// With free voices holding buffers 7, 0 and 9, a request for 9 gets the third and a request for 5
// the second, which is empty. The voice is busy from here until ReleaseVoice.
int AudioSystem::AcquireVoice(unsigned buffer) {
    int chosen = -1;
    for (std::size_t i = 0; i < busy_.size(); ++i) {
        if (busy_[i]) continue;
        if (loaded_[i] == buffer) {
            chosen = int(i);
            break;
        }
        // Else an empty voice, so the buffers the others hold stay for their own clips.
        if (chosen < 0 || (loaded_[std::size_t(chosen)] != 0 && loaded_[i] == 0)) chosen = int(i);
    }
    if (chosen >= 0) busy_[std::size_t(chosen)] = true;
    return chosen;
}

void AudioSystem::ReleaseVoice(int voice) {
    if (voice < 0 || std::size_t(voice) >= busy_.size()) return;
    alSourceStop(voices_[std::size_t(voice)]);
    busy_[std::size_t(voice)] = false;
    // The next user may be another source, so its first Apply must send everything.
    sent_[std::size_t(voice)].valid = false;
}

void AudioSystem::Load(int voice, unsigned buffer) {
    const ALuint src = voices_[std::size_t(voice)];
    // Playback restarts from the beginning, and OpenAL refuses a new buffer on a source that is
    // playing or paused.
    alSourceRewind(src);
    if (loaded_[std::size_t(voice)] == buffer) return;
    alSourcei(src, AL_BUFFER, ALint(buffer));
    loaded_[std::size_t(voice)] = buffer;
}

void AudioSystem::ForgetBuffer(unsigned buffer) {
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        if (loaded_[i] != buffer) continue;
        // Stopped first for the same reason as in Load. OpenAL does not delete a buffer that a
        // source still holds.
        alSourceStop(voices_[i]);
        alSourcei(voices_[i], AL_BUFFER, 0);
        loaded_[i] = 0;
    }
}

void AudioSystem::Apply(const AudioSource& s, int voice, bool everything) {
    const ALuint src = voices_[std::size_t(voice)];
    Sent& sent = sent_[std::size_t(voice)];
    if (everything) sent.valid = false;
    const bool all = !sent.valid;
    const AudioMixerGroup* group = s.outputAudioMixerGroup();
    const float gain = s.mute() ? 0.f : s.volume() * (group ? group->effectiveGain() : 1.f);
    if (all || gain != sent.gain) alSourcef(src, AL_GAIN, sent.gain = gain);
    // OpenAL takes only pitches above zero. A pitch of 0 is sent as 0.001 and the voice is paused
    // further down.
    const float pitch = std::max(s.pitch(), 0.001f);
    if (all || pitch != sent.pitch) alSourcef(src, AL_PITCH, sent.pitch = pitch);
    if (all || s.loop() != sent.loop) alSourcei(src, AL_LOOPING, (sent.loop = s.loop()) ? AL_TRUE : AL_FALSE);
    ALfloat p[3] = {0.f, 0.f, 0.f};
    const bool spatial = s.spatialBlend() >= 0.5f;
    if (spatial) {
        ToAl(s.transform().position(), p);
        // A voice that was 2D has relative positioning and no roll-off, so turning 3D resends
        // these even when the distances are unchanged.
        if (all || !sent.spatial || s.minDistance != sent.minDistance || s.maxDistance != sent.maxDistance) {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcef(src, AL_REFERENCE_DISTANCE, sent.minDistance = s.minDistance);
            alSourcef(src, AL_MAX_DISTANCE, sent.maxDistance = s.maxDistance);
            alSourcef(src, AL_ROLLOFF_FACTOR, 1.f);
        }
    } else if (all || sent.spatial) {
        // Position zero relative to the listener, without roll-off: the sound stays centred
        // wherever the listener goes.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0.f);
    }
    sent.spatial = spatial;
    if (all || !std::equal(p, p + 3, sent.position)) {
        alSourcefv(src, AL_POSITION, p);
        std::copy(p, p + 3, sent.position);
    }
    if (efx_) {
        const float highGain = HighGainFor(group ? group->effectiveLowpassHz() : 22000.f);
        if (all || highGain != sent.highGain) {
            const ALuint f = filters_[std::size_t(voice)];
            pFilterf(f, AL_LOWPASS_GAIN, 1.f);
            pFilterf(f, AL_LOWPASS_GAINHF, sent.highGain = highGain);
            // A source copies the filter's settings when it is attached, so each change needs
            // attaching again.
            alSourcei(src, AL_DIRECT_FILTER, ALint(f));
        }
    }
    if (all) sent.heldByPitch = false;
    sent.valid = true;
    // Pitch zero holds the playhead, on the device as in the timing. Only a held voice, or one
    // that should be, is asked its state.
    if (s.pitch() > 0.f && !sent.heldByPitch) return;
    ALint state = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    if (s.pitch() <= 0.f && state == AL_PLAYING) {
        alSourcePause(src);
        sent.heldByPitch = true;
    }
    if (s.pitch() > 0.f) {
        // A voice held for its pitch resumes here, but one whose source was paused by Pause stays
        // paused.
        if (state == AL_PAUSED && !s.isPaused()) alSourcePlay(src);
        sent.heldByPitch = false;
    }
}

void AudioSystem::ApplyListener() {
    ALfloat p[3] = {0.f, 0.f, 0.f};
    // Without a listener: at the origin, looking along the game's +z with +y up. The first three
    // values are forward, the last three up.
    ALfloat orientation[6] = {0.f, 0.f, -1.f, 0.f, 1.f, 0.f};
    if (AudioListener* l = AudioListener::current()) {
        ToAl(l->transform().position(), p);
        ToAl(l->transform().forward(), orientation);
        ToAl(l->transform().up(), orientation + 3);
    }
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::Update(float seconds) {
    // Backwards, because a source that finishes leaves the list by swapping the last one in.
    for (std::size_t i = playing_.size(); i-- > 0;) {
        // Advance may have shortened the list by more than one entry. An entry swapped into slot i
        // came from the end and has already been advanced.
        if (i >= playing_.size()) continue;
        AudioSource& s = *playing_[i];
        s.Advance(seconds);
        if (s.voice_ >= 0 && s.state_ == AudioSource::State::Playing && !s.paused_) Apply(s, s.voice_, false);
    }
    if (context_) ApplyListener();
}

}  // namespace engine::audio::detail
