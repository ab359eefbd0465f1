/*
 * Drives the music and sound managers through game events and resets, then inspects the pooled
 * audio nodes, their sources and the mixer to see what plays. The fixture fills the settings with
 * clips made in memory, so a clip's name tells which field was used. Level choice and reset
 * together select the theme, while race events start and stop the wind and the short sounds. Tests
 * hold node handles, which turn false once their play has ended, and move time by stepping the
 * tween and audio clocks together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "framework/core/events.h"
#include "framework/services/audio/entities/node.h"
#include "framework/services/audio/mixers.h"
#include "framework/services/music.h"
#include "framework/services/sound.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/world/ambience/ambience_fixture.h"
#include "game/world/audio/music_manager.h"
#include "game/world/audio/sound_manager.h"
#include "game/world/entities/pickups/coin.h"
#include "game/world/settings/music.h"
#include "game/world/settings/sound.h"
#include "game/world_events.h"
#include "support/audio_pools.h"

namespace {

namespace M = Tavrin::Application::Managers;
using engine::audio::AudioClip;
using Tavrin::Audio::NodeHandle;
using Tavrin::Audio::Reference;
using SoundNode = Tavrin::Audio::Entities::Sound;
using SpatialNode = Tavrin::Audio::Entities::SoundSpatial;
using GameEvents = Tavrin::Application::Events;

std::shared_ptr<AudioClip> Clip(const char* name, float seconds = 4.f) {
    return AudioClip::Create(name, 1, 1000, std::vector<std::int16_t>(std::size_t(seconds * 1000.f), 500));
}

// Each call makes a new clip, so two references with the same name still point to different clip
// objects.
Reference Ref(const char* clip) {
    Reference reference;
    reference.clip = Clip(clip);
    return reference;
}

// The ambience pack (level 1 in location A, level 2 in B) with a theme per location, the music
// group's low-pass (menu 800 Hz, race 20000 Hz, 0.5 s apart) and a sound record whose clips are
// named after their fields; both managers started as the start-up walk starts them.
class WorldAudioTest : public tavrin::test::AmbienceTest {
  protected:
    void SetUp() override {
        AmbienceTest::SetUp();
        tavrin::test::RegisterAudioPools();
        Tavrin::Managers::PoolsManager::EnsureInitialized();
        Tavrin::Sound::SetState(Tavrin::Sound::State::Enabled);
        Tavrin::Music::SetState(Tavrin::Music::State::Enabled);
        // The files name just the type; the values the tests rely on are written into the loaded
        // settings below.
        Open({}, {{"Settings/settings.music.json", R"({"type": "Tavrin.Application.Settings.Music"})"},
                  {"Settings/settings.sound.json", R"({"type": "Tavrin.Application.Settings.Sound"})"}});
        StartLevels();
        M::LocationsManager::GetLocationSettingsWithLevelIndex(1)->theme = Ref("theme.a");
        M::LocationsManager::GetLocationSettingsWithLevelIndex(2)->theme = Ref("theme.b");

        Tavrin::Audio::Mixers::EnsureCreated();
        Tavrin::Application::Settings::Music& music = M::SettingsManager::music();
        music.music.output = engine::audio::AudioMixer::FindGroup("Main/Music");
        music.lowPassInMenu = 800.f;
        music.lowPassInGame = 20000.f;
        music.lowPassChangeTime = 0.5f;

        Tavrin::Application::Settings::Sound& sound = M::SettingsManager::sound();
        sound.minMusicPitch = 0.5f;
        sound.windTexture = Ref("wind");
        sound.levelStarted = Ref("levelStarted");
        sound.levelSucceed = Ref("levelSucceed");
        sound.levelFailed = Ref("levelFailed");
        sound.buttonClicked = Ref("buttonClicked");
        sound.toggleEnabled = Ref("toggleEnabled");
        sound.coinCollected = Ref("coinCollected");
        sound.coinCollected.spatial = true;

        // The managers start after themes, mixer group and clips are filled in, so whatever they
        // read of these at start-up is already there.
        M::MusicManager::EnsureInitialized();
        M::MusicManager::BindHandlers();
        M::SoundManager::EnsureInitialized();
    }
    void TearDown() override {
        AmbienceTest::TearDown();
        engine::audio::AudioMixer::DestroyAll();
    }

    // The level is chosen first because the reset is what makes the music manager pick the theme
    // for it.
    static void ResetInto(int level) {
        PlayLevel(level);
        Tavrin::Events::RequestReset();
    }
    // Frames of 0.1 s of real time, with the game in slow motion (time scale 0.1).
    static void RunSlow(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
            engine::tween::Update(0.01f, 0.1f);
            engine::audio::Update(0.1f);
        }
    }
    // Frames of 0.1 s at normal speed.
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
            engine::tween::Update(0.1f, 0.1f);
            engine::audio::Update(0.1f);
        }
    }
    static std::string ClipOf(const NodeHandle& node) {
        // An empty or ended handle gives "none", so a missing theme fails the comparison instead
        // of dereferencing null.
        return node ? node.get()->source().clip()->name() : std::string("none");
    }
    static float Lowpass() {
        // -1 lies outside the 800 to 20000 range used here, so a value that was not filled in
        // shows up in the checks.
        float value = -1.f;
        M::MusicManager::musicMixer()->GetFloat(M::MusicManager::lowpassFilterKey, value);
        return value;
    }
    // Names of the clips the 2D sound nodes play now.
    static std::vector<std::string> PlayingSounds() {
        std::vector<std::string> names;
        // The cast below is valid because this pool holds SoundNode elements; spatial sounds are
        // in a pool of their own and are not listed.
        for (Tavrin::Entities::Node* node :
             Tavrin::Managers::PoolsManager::GetPool<SoundNode>().GetActiveElements())
            names.push_back(static_cast<SoundNode*>(node)->source().clip()->name());
        return names;
    }
};

TEST_F(WorldAudioTest, TheThemeRunsOnAcrossLevelsOfOneLocationAndSwitchesWithTheLocation) {
    ResetInto(1);
    const NodeHandle first = M::MusicManager::currentTheme();
    EXPECT_EQ(ClipOf(first), "theme.a");
    EXPECT_TRUE(first.get()->source().loop());
    // One second is played so that a restart would show: the source time would drop from 1 back to
    // about 0.
    Run(1.f);

    ResetInto(1);
    EXPECT_EQ(M::MusicManager::currentTheme(), first) << "the same location keeps its play";
    EXPECT_NEAR(first.get()->source().time(), 1.f, 0.05f) << "and the track was not restarted";

    ResetInto(2);
    const NodeHandle second = M::MusicManager::currentTheme();
    EXPECT_EQ(ClipOf(second), "theme.b");
    EXPECT_FALSE(first) << "the old theme was stopped";
    EXPECT_EQ(Tavrin::Managers::PoolsManager::GetPool<Tavrin::Audio::Entities::Music>().count(), 1);

    ResetInto(1);
    EXPECT_EQ(ClipOf(M::MusicManager::currentTheme()), "theme.a");
}

TEST_F(WorldAudioTest, WithMusicOffThereIsNoThemeAndSwitchingOnBeforeStartUpWaitsForTheReset) {
    Tavrin::Music::Disable();
    ResetInto(1);
    EXPECT_FALSE(M::MusicManager::currentTheme());
    // The application has not been started and reset here, as during start-up.
    Tavrin::Music::Enable();
    EXPECT_FALSE(M::MusicManager::currentTheme());
    ResetInto(1);
    EXPECT_EQ(ClipOf(M::MusicManager::currentTheme()), "theme.a");
}

TEST_F(WorldAudioTest, TheFilterIsClosedInTheMenuOpensInTheRaceAndClosesAgainAfterTheSlowMotion) {
    ResetInto(1);
    EXPECT_FLOAT_EQ(Lowpass(), 800.f) << "at once on the reset";
    M::MusicManager::GlobalStateGameEnter();
    // 0.2 s is inside the 0.5 s change, so the value lies strictly between the ends; the next 0.4
    // s brings it to 0.6 s, past the end.
    Run(0.2f);
    EXPECT_GT(Lowpass(), 800.f);
    EXPECT_LT(Lowpass(), 20000.f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(Lowpass(), 20000.f);

    // The slow motion runs for ten real frames of 0.1 s before it is reset; the pitch returns at
    // once, but the filter again needs its 0.5 s, hence the 0.6 s run.
    GameEvents::TimeScaleChangeStarted.Call(1.f, 0.1f);
    RunSlow(1.f);
    GameEvents::TimeScaleChangeReset.Call();
    EXPECT_FLOAT_EQ(M::MusicManager::currentTheme().get()->source().pitch(), 1.f) << "at once";
    Run(0.6f);
    EXPECT_FLOAT_EQ(Lowpass(), 800.f);
}

TEST_F(WorldAudioTest, ThePitchFollowsTheSlowMotionOnRealTimeButNeverBelowTheMinimumShare) {
    struct Case {
        float referencePitch;
        float endValue;
        float pitch;
    };
    // The expected pitch is the theme's own pitch times the larger of the time scale and 0.5: for
    // 1.2 and 0.1 that is 1.2 * 0.5 = 0.6.
    const Case cases[] = {
        {1.f, 0.1f, 0.5f},   // the jetpack's slow motion with minMusicPitch 0.5
        {1.f, 0.8f, 0.8f},   // above the minimum the time scale itself
        {1.2f, 0.1f, 0.6f},  // a share of the theme's own pitch
        {1.f, 1.f, 1.f},     // back to normal speed
    };
    for (const Case& c : cases) {
        // The level stays the same in each round, so without a new clip the reset would keep the
        // running theme and its old pitch.
        M::LocationsManager::GetLocationSettingsWithLevelIndex(1)->theme.pitch = c.referencePitch;
        M::LocationsManager::GetLocationSettingsWithLevelIndex(1)->theme.clip =
            Clip("theme.a");  // a new play
        ResetInto(1);
        const NodeHandle theme = M::MusicManager::currentTheme();
        GameEvents::TimeScaleChangeStarted.Call(1.2f, c.endValue);
        RunSlow(0.6f);
        // With an end value of 1 the pitch has nowhere to move, so a strict comparison halfway
        // would fail.
        if (c.endValue < 1.f) {
            EXPECT_GT(theme.get()->source().pitch(), c.pitch) << "halfway " << c.endValue;
        }
        // This completes the 1.2 s of the change, counted in real time; in game time just 0.12 s
        // have passed.
        RunSlow(0.6f);
        EXPECT_NEAR(theme.get()->source().pitch(), c.pitch, 1e-4f)
            << c.referencePitch << " to " << c.endValue;
    }
}

TEST_F(WorldAudioTest, TheWindBlowsFromTheFinishToTheLandingAndItsNodeIsForgottenThen) {
    ResetInto(1);
    Tavrin::Application::RacerEvents::PlayerFinished.Call(nullptr);
    const NodeHandle wind = M::SoundManager::windTexture();
    ASSERT_EQ(ClipOf(wind), "wind");
    EXPECT_TRUE(wind.get()->source().loop());
    Run(3.f);
    EXPECT_TRUE(wind) << "the loop outlasts its clip";

    Tavrin::Application::RacerEvents::PlayerLanded.Call(nullptr);
    EXPECT_FALSE(wind);
    EXPECT_FALSE(M::SoundManager::windTexture());

    // The pool hands the wind's node to the next sound; the reset must leave that one alone.
    Tavrin::Audio::Entities::Node* windNode = nullptr;
    // The loop over active elements keeps the last one, which must be the node behind this handle;
    // the wind itself is no longer playing.
    const NodeHandle next = Tavrin::Sound::Play(Ref("next"), true);
    for (Tavrin::Entities::Node* node :
         Tavrin::Managers::PoolsManager::GetPool<SoundNode>().GetActiveElements())
        windNode = static_cast<Tavrin::Audio::Entities::Node*>(node);
    ASSERT_EQ(next.get(), windNode);
    // A reset stops a wind that still blows, so a handle kept after the landing could here stop a
    // sound that reuses the node.
    Tavrin::Events::RequestReset();
    EXPECT_TRUE(next);
    EXPECT_EQ(PlayingSounds(), std::vector<std::string>{"next"});
}

TEST_F(WorldAudioTest, AResetDuringTheFlightStopsTheWindAndAFailedRaceNeverStartsIt) {
    ResetInto(1);
    // The failure comes first, while no wind exists, so the check sees whether that event alone
    // would start it.
    GameEvents::LevelFailed.Call(1, 0);
    EXPECT_FALSE(M::SoundManager::windTexture());
    Tavrin::Application::RacerEvents::PlayerFinished.Call(nullptr);
    const NodeHandle wind = M::SoundManager::windTexture();
    ASSERT_TRUE(wind);
    Tavrin::Events::RequestReset();
    EXPECT_FALSE(wind);
    EXPECT_FALSE(M::SoundManager::windTexture());
}

TEST_F(WorldAudioTest, EventsPlayTheirSoundsAndACoinsSoundsFromTheCoin) {
    ResetInto(1);
    // Clears any sound still playing, because each case expects its own clip to be the one sound
    // in the pool.
    Tavrin::Sound::Stop();
    struct Case {
        void (*raise)();
        const char* clip;
    };
    const Case cases[] = {
        {[] { Tavrin::Events::LevelStarted.Call(1); }, "levelStarted"},
        {[] { Tavrin::Events::LevelSucceed.Call(1, 0); }, "levelSucceed"},
        {[] { Tavrin::Events::LevelFailed.Call(1, 0); }, "levelFailed"},
        {[] { Tavrin::Events::ButtonClicked.Call(); }, "buttonClicked"},
        {[] { GameEvents::ToggleEnabled.Call(); }, "toggleEnabled"},
    };
    for (const Case& c : cases) {
        c.raise();
        EXPECT_EQ(PlayingSounds(), std::vector<std::string>{c.clip});
        Tavrin::Sound::Stop();
    }

    engine::SceneObject* object = engine::SceneObject::Create("coin");
    auto& coin = object->AddComponent<Tavrin::Application::Entities::Coin>();
    coin.SetPosition(3.f, 1.f, 250.f);
    Tavrin::Application::WorldEvents::CoinCollected.Call(&coin);
    // The coin's record is marked spatial, so its sound comes from the SpatialNode pool, and the
    // one active node there must sit exactly at the coin.
    const auto& spatial = Tavrin::Managers::PoolsManager::GetPool<SpatialNode>().GetActiveElements();
    ASSERT_EQ(spatial.size(), 1u);
    EXPECT_EQ(spatial[0]->GetPosition(), glm::vec3(3.f, 1.f, 250.f));
}

}  // namespace
