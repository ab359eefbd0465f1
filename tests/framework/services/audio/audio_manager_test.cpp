/*
 * Raises application events and checks what the audio manager does to the music and sound
 * switches, to playing music and to the stored state. SetUp initializes the manager and then
 * clears the log, so the tests see only what they cause themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/events.h"
#include "framework/services/audio/audio_fixture.h"
#include "framework/services/audio/audio_manager.h"

namespace {

using Tavrin::Events;
using Tavrin::Music;
using Tavrin::Sound;
using Strings = std::vector<std::string>;

class AudioManagerTest : public Tavrin::Testing::AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        log().Watch({"MusicEnabled", "SoundEnabled", "MusicPaused", "MusicResumed"});
        Tavrin::Managers::AudioManager::EnsureInitialized();
        log().raised.clear();
    }
};

TEST_F(AudioManagerTest, StartAnnouncesTheSwitchesThatAreOn) {
    struct Case {
        Music::State music;
        Sound::State sound;
        Strings raised;
    };
    const Case cases[] = {
        {Music::State::Enabled, Sound::State::Enabled, {"MusicEnabled", "SoundEnabled"}},
        {Music::State::Disabled, Sound::State::Enabled, {"SoundEnabled"}},
        {Music::State::Enabled, Sound::State::Disabled, {"MusicEnabled"}},
        {Music::State::Disabled, Sound::State::Disabled, {}},
    };
    for (const Case& c : cases) {
        Music::SetState(c.music);
        Sound::SetState(c.sound);
        // Cleared after the switches are set, so the list holds what ApplicationStarted raises:
        // music first, then sound.
        log().raised.clear();
        Events::ApplicationStarted.Call();
        EXPECT_EQ(log().raised, c.raised);
    }
}

TEST_F(AudioManagerTest, PausingTheApplicationPausesMusicWithoutStoringIt) {
    Music::Disable();
    Music::Enable();  // stores Enabled
    const Tavrin::Audio::NodeHandle theme = Music::Play(OneSecond(), true);
    log().raised.clear();

    Events::ApplicationPaused.Call(false);
    EXPECT_EQ(Music::state(), Music::State::Enabled) << "only a pause that begins counts";
    Events::ApplicationPaused.Call(true);
    EXPECT_EQ(Music::state(), Music::State::Paused);
    EXPECT_TRUE(theme.get()->source().isPaused());
    // The stored 0 is Enabled, written by the Enable call above; the pause has left it alone.
    EXPECT_EQ(Stored("states.music"), 0) << "a pause never reaches the store";

    // Disable changes the stored value and SetState goes back to Paused without storing, so the 0
    // read below must have been written by the resume.
    Music::Disable();
    Music::SetState(Music::State::Paused);
    Events::ApplicationResumed.Call();
    EXPECT_EQ(Music::state(), Music::State::Enabled);
    EXPECT_EQ(Stored("states.music"), 0) << "resuming stores Enabled";
    EXPECT_FALSE(theme.get()->source().isPaused());
    // The Disable in between leaves no entry because its event is not among the watched names.
    EXPECT_EQ(log().raised, (Strings{"MusicPaused", "MusicResumed"}));

    Music::SetState(Music::State::Disabled);
    Events::ApplicationPaused.Call(true);
    // Resuming acts on paused music only; otherwise it would switch on music that the player had
    // turned off.
    Events::ApplicationResumed.Call();
    EXPECT_EQ(Music::state(), Music::State::Disabled) << "music switched off stays off";
}

}  // namespace
