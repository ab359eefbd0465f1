/*
 * Runs clips, sources, the mixer and the asset loader through the public audio calls, each case
 * once with DeviceMode::Auto and once with Silent. The fixture opens audio and makes a scratch
 * directory; cases write synthesized WAV bytes there and load them back. Playback is stepped by
 * hand through audio::Update or a main loop frame, so the end of a sound is counted in frames of
 * 1/60 s instead of waited for. Cases that read OpenAL state skip themselves when no device is
 * open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <AL/al.h>
#include "engine/assets/asset_store.h"

#include "engine/audio/audio.h"
#include "engine/audio/detail/audio_system.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/allocation_counter.h"

namespace {

namespace audio = engine::audio;
using engine::SceneObject;

// Low byte first, as RIFF stores its numbers: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

// A RIFF/WAVE file of `frames` frames of silence-free ramp in the given format.
std::vector<std::uint8_t> Wav(int format, int bits, int channels, int rate, int frames) {
    // Multiplying before dividing keeps sample sizes below a byte: 100 mono frames of 4 bits give
    // 50 bytes, where bits / 8 alone would be 0.
    const std::uint32_t dataSize = std::uint32_t(frames * channels * bits / 8);
    std::vector<std::uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data header make 36, then the samples.
    Put32(b, 36 + dataSize);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, std::uint16_t(format));
    Put16(b, std::uint16_t(channels));
    Put32(b, std::uint32_t(rate));
    Put32(b, std::uint32_t(rate * channels * bits / 8));
    Put16(b, std::uint16_t(channels * bits / 8));
    Put16(b, std::uint16_t(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataSize);
    // The cast keeps the low byte, so the ramp wraps around. It is a byte pattern that ignores
    // sample boundaries, enough to compare two decodes of one file.
    for (std::uint32_t i = 0; i < dataSize; ++i) b.push_back(std::uint8_t(i * 7));
    return b;
}

class AudioTest : public ::testing::TestWithParam<audio::DeviceMode> {
  protected:
    // Time is reached through static calls, so what one case sets, such as the slow motion scale,
    // would otherwise reach the next.
    void SetUp() override {
        engine::Time::Reset();
        audio::Open(GetParam());
        // The process id keeps test processes that run at the same moment out of each other's
        // files. Cases within one process share the path, which is why TearDown removes it.
        dir = std::filesystem::temp_directory_path() / ("tavrin-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // FindGroup is static and searches by name, so a mixer left behind could answer in a later
        // case. The world is still alive here, since fixture members are destroyed after TearDown.
        audio::AudioMixer::DestroyAll();
        std::filesystem::remove_all(dir);
    }

    // Replaces a file of the same name. A subdirectory in `name` must exist already, as none is
    // created here.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = (dir / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is handed out.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // Frames of 1/60 s until the source stops, at most `limit`.
    static int FramesUntilFinished(audio::AudioSource& s, int limit = 1000) {
        // Counting starts at 1 and the check follows the update, so 30 means the thirtieth update
        // ended the sound. A source still playing after `limit` updates gives -1.
        for (int frame = 1; frame <= limit; ++frame) {
            audio::Update(1.f / 60.f);
            if (!s.isPlaying()) return frame;
        }
        return -1;
    }

    // 4000 frames at 8000 Hz last 0.5 s, which is 30 updates at pitch 1; the frame counts in the
    // cases below rest on this.
    std::shared_ptr<audio::AudioClip> HalfSecond() {
        return audio::AudioClip::LoadFile(Write("beep.wav", Wav(1, 16, 1, 8000, 4000)));
    }

    std::filesystem::path dir;
    engine::World world;
};

TEST_P(AudioTest, ClipLengthAndFormatComeFromTheWavHeader) {
    struct Case {
        int format, bits, channels, rate, frames;
    };
    // The last row lasts 5513 / 22050 = 0.25002 s, so a length rounded to a neat quarter second
    // would miss the 1e-6 tolerance.
    const Case cases[] = {
        {1, 16, 1, 8000, 4000}, {1, 8, 2, 11025, 11025}, {1, 24, 1, 48000, 12000}, {3, 32, 2, 22050, 5513}};
    for (const Case& c : cases) {
        // Every round overwrites the same file, so the clip opened without samples has to read
        // them before the round ends.
        const std::string path = Write("tone.wav", Wav(c.format, c.bits, c.channels, c.rate, c.frames));
        auto decoded = audio::AudioClip::LoadFile(path);
        // Opened without its samples, the clip tells the same and decodes the same when asked.
        auto opened = audio::AudioClip::OpenFile("tone", path, "Audio/tone");
        EXPECT_FALSE(opened->samplesLoaded()) << c.bits;
        for (const auto& clip : {decoded, opened}) {
            // LoadFile is given no name and must take it from the file, without the extension;
            // OpenFile is told it.
            EXPECT_EQ(clip->name(), "tone");
            EXPECT_EQ(clip->channels(), c.channels);
            EXPECT_EQ(clip->frequency(), c.rate);
            EXPECT_EQ(clip->samples(), c.frames);
            EXPECT_NEAR(clip->length(), float(c.frames) / float(c.rate), 1e-6f) << c.bits;
        }
        // Calling data() is what makes the opened clip read its samples, so samplesLoaded() can
        // turn true only after this comparison.
        EXPECT_TRUE(std::ranges::equal(opened->data(), decoded->data())) << c.bits;
        EXPECT_TRUE(opened->samplesLoaded()) << c.bits;
    }
}

TEST_P(AudioTest, AClipWhoseFileGoesAwayBeforeItsSamplesAreReadPlaysSilently) {
    const std::string path = Write("gone.wav", Wav(1, 16, 1, 8000, 800));
    auto clip = audio::AudioClip::OpenFile("gone", path, "Audio/gone");
    // Removed after the header was read but before data() is first called, the only gap in which a
    // clip knows its length and has no samples.
    std::filesystem::remove(path);
    EXPECT_TRUE(clip->data().empty());
    EXPECT_NEAR(clip->length(), 0.1f, 1e-6f);
    auto& source = SceneObject::Create("speaker")->AddComponent<audio::AudioSource>();
    source.SetClip(clip);
    source.Play();
    // The length comes from the header, 800 / 8000 = 0.1 s, so the silent clip still takes 6
    // frames to end.
    EXPECT_EQ(FramesUntilFinished(source), 6);
}

// OpenFile leaves the samples unread, yet must reject the same files as LoadFile, so that bad
// content shows when a clip is opened and not when it is played.
TEST_P(AudioTest, UnreadableSoundsFailWithThePathAndTheReason) {
    auto wav = Wav(1, 16, 1, 8000, 100);
    auto truncated = wav;
    // The header still announces 200 data bytes, but only 150 are left.
    truncated.resize(truncated.size() - 50);
    auto adpcm = Wav(2, 4, 1, 8000, 100);
    // Only the four-letter Ogg page mark is genuine; the bytes after it form no stream.
    const std::vector<std::uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
        {"cut.wav", truncated, "runs past the end"},
        {"adpcm.wav", adpcm, "unsupported sample format 2/4 bit"},
        {"broken.ogg", ogg, "not a readable Ogg Vorbis stream"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.file, c.bytes);
        const std::function<void()> loads[] = {[&] { audio::AudioClip::LoadFile(path); },
                                               [&] { audio::AudioClip::OpenFile("clip", path, path); }};
        for (const auto& load : loads) {
            // Caught by hand because EXPECT_THROW would check the type but not the message, which
            // must hold both the path and the reason.
            try {
                load();
                ADD_FAILURE() << c.file << " loaded";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            }
        }
    }
    const std::string missing = (dir / "missing.wav").string();
    EXPECT_THROW(audio::AudioClip::LoadFile(missing), std::runtime_error);
    EXPECT_THROW(audio::AudioClip::OpenFile("missing", missing, missing), std::runtime_error);
}

TEST_P(AudioTest, SourceEndsAfterTheClipLengthDividedByPitchPlusDelay) {
    // ctest runs with OpenAL's null backend, so the device path is the one exercised there.
    if (GetParam() == audio::DeviceMode::Silent || !std::getenv("ALSOFT_DRIVERS")) {
        EXPECT_FALSE(audio::hasDevice() && GetParam() == audio::DeviceMode::Silent);
    } else {
        EXPECT_TRUE(audio::hasDevice());
    }
    auto& source = SceneObject::Create("speaker")->AddComponent<audio::AudioSource>();
    source.SetClip(HalfSecond());
    struct Case {
        float pitch, delay;
        int frames;  // of 1/60 s
    };
    // Frames are (0.5 / pitch + delay) * 60: pitch 0.5 gives 1 s or 60 frames, and a delay of 0.25
    // s gives 0.75 s or 45.
    const Case cases[] = {{1.f, 0.f, 30}, {2.f, 0.f, 15}, {0.5f, 0.f, 60}, {1.f, 0.25f, 45}};
    for (const Case& c : cases) {
        source.SetPitch(c.pitch);
        source.PlayDelayed(c.delay);
        // A source counts as playing during its delay too, otherwise FramesUntilFinished would
        // return on the first update.
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(FramesUntilFinished(source), c.frames) << c.pitch << " " << c.delay;
        EXPECT_EQ(audio::playingCount(), 0);
    }
}

TEST_P(AudioTest, LoopingPausedAndStoppedSourcesKeepTheirOwnTime) {
    auto& source = SceneObject::Create("speaker")->AddComponent<audio::AudioSource>();
    source.SetClip(HalfSecond());
    source.SetLoop(true);
    source.Play();
    // 120 frames are 2 s, a whole number of passes over the 0.5 s clip, which leaves the playhead
    // back at its start.
    EXPECT_EQ(FramesUntilFinished(source, 120), -1) << "a loop never finishes";
    EXPECT_NEAR(source.time(), 0.f, 1e-3f);  // two whole turns

    // Looping is switched off in mid-play and must take effect on the sound already running. The
    // six frames bring it to 0.1 s.
    source.SetLoop(false);
    for (int i = 0; i < 6; ++i) audio::Update(1.f / 60.f);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // A hundred frames are over three times the clip's length, so a playhead that moved while
    // paused would show.
    for (int i = 0; i < 100; ++i) audio::Update(1.f / 60.f);
    EXPECT_NEAR(source.time(), 0.1f, 1e-3f) << "paused time stands still";
    source.UnPause();
    // Six of the 30 frames were used before the pause, which leaves 24.
    EXPECT_EQ(FramesUntilFinished(source), 24);

    source.Play();
    source.object().SetActive(false);
    EXPECT_FALSE(source.isPlaying()) << "disabling stops";
}

TEST_P(AudioTest, HookRunsOnUnscaledTimeSoSlowMotionDoesNotStretchSounds) {
    engine::HeadlessPlatform platform;
    engine::LoopSettings settings;
    settings.deterministic = true;
    settings.frameDelta = 1.f / 60.f;
    engine::MainLoop loop(world, platform, settings);
    // From here the loop drives audio; this case never calls audio::Update itself.
    audio::Install(loop);
    engine::Time::SetTimeScale(0.1f);
    auto& source = SceneObject::Create("speaker")->AddComponent<audio::AudioSource>();
    source.SetClip(HalfSecond());
    source.Play();
    // Stopping one frame short pins the end to frame 30 exactly. On scaled time the clip would
    // need 300 frames.
    for (int i = 0; i < 29; ++i) loop.RunFrame();
    EXPECT_TRUE(source.isPlaying());
    loop.RunFrame();
    EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioTest, MixerParametersSetReadBackAndReachTheirGroups) {
    auto& mixer = audio::AudioMixer::Create("Main");
    auto& music = mixer.AddGroup("Music");
    mixer.Expose("lowpass", music, audio::MixerTarget::LowpassHz);
    mixer.Expose("musicVolume", music, audio::MixerTarget::VolumeDb);
    // A group is found by its path with the mixer's name in front or by its own name; an unknown
    // path gives null.
    EXPECT_EQ(audio::AudioMixer::FindGroup("Main/Music"), &music);
    EXPECT_EQ(audio::AudioMixer::FindGroup("Music"), &music);
    EXPECT_EQ(audio::AudioMixer::FindGroup("Main/Nope"), nullptr);

    struct Case {
        const char* name;
        float set, read;
    };
    // Values are clamped, not refused: the cutoff stays within 10 and 22000 Hz, and the volume
    // goes no lower than -80 dB. SetFloat still returns true for them.
    const Case cases[] = {{"lowpass", 800.f, 800.f},
                          {"lowpass", 1e6f, 22000.f},
                          {"lowpass", 0.f, 10.f},
                          {"musicVolume", -6.f, -6.f},
                          {"musicVolume", -200.f, -80.f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer.SetFloat(c.name, c.set));
        float value = 0.f;
        ASSERT_TRUE(mixer.GetFloat(c.name, value));
        EXPECT_FLOAT_EQ(value, c.read) << c.name << " " << c.set;
    }
    float value = 0.f;
    EXPECT_FALSE(mixer.SetFloat("nope", 1.f));
    EXPECT_FALSE(mixer.GetFloat("nope", value));

    mixer.SetFloat("musicVolume", -6.f);
    mixer.master().SetVolumeDb(-6.f);
    // Decibels add along the chain of groups, so -6 and -6 make -12 dB, a gain of about 0.251.
    EXPECT_NEAR(music.effectiveGain(), std::pow(10.f, -12.f / 20.f), 1e-5f);
    mixer.SetFloat("lowpass", 500.f);
    mixer.master().SetLowpassHz(300.f);
    // Cutoffs do not add up; the lowest on the way to the master wins, here 300 over the group's
    // own 500.
    EXPECT_FLOAT_EQ(music.effectiveLowpassHz(), 300.f);
    // Clearing puts the parameter back to 22000. It reads the group's own value, so the master's
    // 300 does not show.
    EXPECT_TRUE(mixer.ClearFloat("lowpass"));
    ASSERT_TRUE(mixer.GetFloat("lowpass", value));
    EXPECT_FLOAT_EQ(value, 22000.f);

    // A routed source plays as any other.
    auto& source = SceneObject::Create("speaker")->AddComponent<audio::AudioSource>();
    source.SetOutputAudioMixerGroup(&music);
    source.SetSpatialBlend(1.f);
    source.SetClip(HalfSecond());
    source.Play();
    EXPECT_EQ(FramesUntilFinished(source), 30);
}

TEST_P(AudioTest, ClipsLoadFromTheAssetStoreByResourcePath) {
    // Write creates no directories, so the subfolder has to be made first.
    std::filesystem::create_directories(dir / "Audio");
    Write("Audio/coin.wav", Wav(1, 16, 1, 22050, 2205));
    Write("Audio/noise.wav", {'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0});
    engine::assets::AssetStore store(dir);
    // The store needs the audio loaders before its first Load of a clip. Resource paths are
    // relative to the store's root and leave out the extension.
    audio::RegisterAssetLoaders(store);
    auto coin = store.Load<audio::AudioClip>("Audio/coin");
    EXPECT_EQ(coin->name(), "coin");
    EXPECT_NEAR(coin->length(), 0.1f, 1e-6f);
    // Without a device nothing is heard, so nothing is decoded.
    EXPECT_EQ(coin->samplesLoaded(), audio::hasDevice());
    try {
        store.Load<audio::AudioClip>("Audio/noise");
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Audio/noise"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not a RIFF/WAVE file"), std::string::npos) << e.what();
    }
}

TEST_P(AudioTest, GeneratedClipsNeedNoFile) {
    // Samples of the two channels are counted together: 882 values are 441 frames, or 0.01 s at
    // 44100 Hz.
    std::vector<std::int16_t> samples(2 * 441);
    auto clip = audio::AudioClip::Create("click", 2, 44100, samples);
    EXPECT_EQ(clip->samples(), 441);
    EXPECT_NEAR(clip->length(), 0.01f, 1e-6f);
    EXPECT_THROW(audio::AudioClip::Create("bad", 3, 44100, {}), std::invalid_argument);
}

// Only what changed goes to the device each frame, so the device must still hear every change:
// volume, mute, pitch, place, and a pitch of zero holding the playhead until it rises again.
TEST_P(AudioTest, TheVoiceHearsEveryChangeOfItsSource) {
    if (!audio::hasDevice()) GTEST_SKIP() << "no sound device";
    auto& source = SceneObject::Create("speaker")->AddComponent<audio::AudioSource>();
    source.SetClip(HalfSecond());
    source.SetLoop(true);
    source.SetSpatialBlend(1.f);
    source.Play();
    // This is the only source playing, so it is looked for on the first voice.
    const ALuint voice = audio::detail::AudioSystem::Get().voiceSource(0);
    auto value = [&](ALenum what) {
        ALfloat v = 0.f;
        alGetSourcef(voice, what, &v);
        return v;
    };
    auto state = [&] {
        ALint v = 0;
        alGetSourcei(voice, AL_SOURCE_STATE, &v);
        return v;
    };
    auto frames = [](int count) {
        for (int i = 0; i < count; ++i) audio::Update(1.f / 60.f);
    };
    // Lets the voice start with its first settings, so the checks below see later changes and not
    // the initial setup.
    frames(2);
    source.SetVolume(0.25f);
    frames(1);
    EXPECT_FLOAT_EQ(value(AL_GAIN), 0.25f);
    source.SetMute(true);
    frames(1);
    EXPECT_FLOAT_EQ(value(AL_GAIN), 0.f);
    source.SetMute(false);
    source.transform().SetPosition({1.f, 2.f, 3.f});
    frames(1);
    // Muting must leave the volume itself alone, so the gain returns to 0.25.
    EXPECT_FLOAT_EQ(value(AL_GAIN), 0.25f);
    ALfloat place[3] = {0.f, 0.f, 0.f};
    alGetSourcefv(voice, AL_POSITION, place);
    // The z coordinate changes sign on its way to OpenAL, whose axes are right-handed.
    EXPECT_EQ(std::vector<float>(place, place + 3), (std::vector<float>{1.f, 2.f, -3.f}));

    source.SetPitch(0.f);
    frames(1);
    EXPECT_EQ(state(), AL_PAUSED);
    frames(3);
    EXPECT_EQ(state(), AL_PAUSED) << "held while the pitch stays at zero";
    source.SetPitch(1.5f);
    frames(1);
    EXPECT_EQ(state(), AL_PLAYING);
    EXPECT_FLOAT_EQ(value(AL_PITCH), 1.5f);
    source.SetSpatialBlend(0.f);
    frames(1);
    ALint relative = AL_FALSE;
    alGetSourcei(voice, AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(relative, AL_TRUE) << "a flat sound goes with the listener";
}

TEST_P(AudioTest, SteadyStateUpdatesAllocateNothing) {
    auto clip = HalfSecond();
    std::vector<audio::AudioSource*> sources;
    // The two remainders mix the kinds: 0 loops in space, 1 is flat and plays once, 2 loops flat,
    // 3 plays once in space.
    for (int i = 0; i < 8; ++i) {
        auto& s = SceneObject::Create("speaker")->AddComponent<audio::AudioSource>();
        s.SetClip(clip);
        s.SetLoop(i % 2 == 0);
        s.SetSpatialBlend(i % 3 == 0 ? 1.f : 0.f);
        sources.push_back(&s);
    }
    auto frame = [&](int f) {
        // An ended source restarts only on its own frame in seven, which spreads the starts and
        // keeps sounds beginning and ending while allocations are counted.
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (!sources[i]->isPlaying() && f % 7 == int(i % 7)) sources[i]->Play();
        audio::Update(1.f / 60.f);
    };
    // One second of warm-up lets each half-second sound start, and those that do not loop end and
    // start again, so first-use allocations fall before the count.
    for (int f = 0; f < 60; ++f) frame(f);
    const auto before = tavrin::test::AllocationCount();
    for (int f = 60; f < 360; ++f) frame(f);
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
}

// Voices keep their buffer when a sound ends (setting one allocates in the device's library), so
// the next sound on a voice must still be its own clip's, and a clip's buffer must not outlive it
// on an idle voice.
TEST_P(AudioTest, EachSoundPlaysItsOwnClipOnAVoiceThatKeptAnother) {
    if (!audio::hasDevice()) GTEST_SKIP() << "no sound device";
    auto& system = audio::detail::AudioSystem::Get();
    // Idle voices may still hold a buffer, so only one in the playing state counts. Zero, OpenAL's
    // name for no buffer, means none plays.
    auto playingBuffer = [&] {
        for (int voice = 0; voice < system.voiceCount(); ++voice) {
            const ALuint src = system.voiceSource(voice);
            ALint state = 0, buffer = 0;
            alGetSourcei(src, AL_SOURCE_STATE, &state);
            alGetSourcei(src, AL_BUFFER, &buffer);
            if (state == AL_PLAYING) return ALuint(buffer);
        }
        return ALuint(0);
    };
    auto beep = HalfSecond();
    auto tone = audio::AudioClip::LoadFile(Write("tone.wav", Wav(1, 16, 1, 8000, 2000)));
    auto& source = SceneObject::Create("speaker")->AddComponent<audio::AudioSource>();
    // The order covers a switch to another clip, the same clip twice running, and a switch back.
    for (const auto& clip : {beep, tone, tone, beep}) {
        source.SetClip(clip);
        source.Play();
        audio::Update(1.f / 60.f);
        EXPECT_EQ(playingBuffer(), clip->buffer()) << clip->name();
        source.Stop();
    }
    // The buffer's name is saved first, as the clip cannot be asked after the reset. With the
    // source on `beep`, `tone` holds the last reference.
    const ALuint toneBuffer = tone->buffer();
    source.SetClip(beep);
    tone.reset();
    // OpenAL refuses to delete a buffer still attached to a source, so the idle voice has to let
    // go of it first.
    EXPECT_FALSE(alIsBuffer(toneBuffer)) << "a dropped clip's buffer is deleted, not held by an idle voice";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDevice, AudioTest,
                         ::testing::Values(audio::DeviceMode::Auto, audio::DeviceMode::Silent),
                         [](const auto& p) {
                             // The suffix tells the two runs of a case apart in the test's name.
                             return p.param == audio::DeviceMode::Auto ? "Device" : "Silent";
                         });

}  // namespace
