/*
 * Tests the switches for ads, sound, music, vibration, the gyroscope and develop mode: what an
 * operation stores, which events it raises in which order, and what the switch reads afterwards.
 * The fixture watches the events and counts calls to the sound and music hooks, while Stored()
 * resets the storage manager and reads the saved number back. In the store 0 means Enabled and 1
 * Disabled, and -1 is the fallback returned when nothing was saved. Load() raises the event on
 * which the switches take over stored values or defaults.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/services/ad.h"
#include "framework/services/develop.h"
#include "framework/services/gyroscope.h"
#include "framework/services/music.h"
#include "framework/services/sound.h"
#include "framework/services/vibration.h"
#include "service_test.h"

namespace Tavrin {
namespace {

using Testing::ServiceTest;
using Strings = std::vector<std::string>;

class SwitchesTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The log outlives the tests and skips names it already watches, so repeating this for
        // each test does not record an event twice.
        log().Watch({"AdEnabled", "AdDisabled", "SoundEnabled", "SoundDisabled", "MusicEnabled",
                     "MusicDisabled", "MusicPaused", "MusicResumed", "MusicStopped", "VibrationEnabled",
                     "VibrationDisabled", "VibrationStateChanged", "GyroscopeEnabled", "GyroscopeDisabled",
                     "GyroscopeStateChanged", "DevelopEnabled", "DevelopDisabled"});
        Ad::EnsureInitialized();
        Sound::EnsureInitialized();
        Music::EnsureInitialized();
        Vibration::EnsureInitialized();
        Gyroscope::EnsureInitialized();
        // The hooks are set after the base set-up, which resets the facades. They only count their
        // calls, in the order pause, resume, stop for music.
        Sound::SetStopAll([this] { ++soundStops; });
        Music::SetPlayback({[this] { ++musicPauses; }, [this] { ++musicResumes; }, [this] { ++musicStops; }});
    }
    void Load() { Events::ApplicationLoaded.Call(); }
    // Saves at once, because Stored() resets the storage manager before it reads. The assertion
    // returns from this helper only: after a failed save the test is marked as failed, but its
    // body goes on.
    void Store(std::string_view key, int value) {
        Managers::StorageManager::SetInt(key, value);
        ASSERT_TRUE(Managers::StorageManager::Save());
    }

    int soundStops = 0, musicPauses = 0, musicResumes = 0, musicStops = 0;
};

// Every switch reads Enabled until ApplicationLoaded, then what is stored, or its default.
TEST_F(SwitchesTest, ApplicationLoadedReadsStoredValuesAndDefaults) {
    ServiceSettings settings;
    // Music and sound get opposite defaults and have nothing stored, so a mix-up of the two
    // settings would show.
    settings.musicEnabledByDefault = false;
    settings.soundEnabledByDefault = true;
    settings.vibrationEnabledByDefault = false;
    ServiceSettings::SetSource([settings] { return settings; });
    Store("states.ad", 1);
    Store("states.gyroscope", 1);
    // Stored as Enabled on purpose: develop mode must read Disabled after loading all the same,
    // because it is locked.
    Store("states.develop", 0);

    EXPECT_EQ(Ad::state(), Ad::State::Enabled);
    EXPECT_EQ(Music::state(), Music::State::Enabled);
    EXPECT_EQ(Vibration::state(), Vibration::State::Enabled);
    Load();
    EXPECT_EQ(Ad::state(), Ad::State::Disabled);
    EXPECT_EQ(Gyroscope::state(), Gyroscope::State::Disabled);
    EXPECT_EQ(Sound::state(), Sound::State::Enabled) << "default from audio.sound.isEnableByDefault";
    EXPECT_EQ(Music::state(), Music::State::Disabled) << "default from audio.music.isEnableByDefault";
    EXPECT_EQ(Vibration::state(), Vibration::State::Disabled) << "default from vibration.isEnableByDefault";
    EXPECT_EQ(Develop::state(), Develop::State::Disabled) << "locked off whatever is stored";
    EXPECT_FALSE(Develop::IsEnabled());
    EXPECT_TRUE(log().raised.empty()) << "loading raises nothing";
}

TEST_F(SwitchesTest, DamagedStoredValueFallsBackToTheDefault) {
    // 7 is neither 0 nor 1, so it counts as no usable value and sound takes its default, Enabled.
    Store("states.sound", 7);
    Load();
    EXPECT_EQ(Sound::state(), Sound::State::Enabled);
}

struct ToggleCase {
    const char* name;
    std::function<void()> act;
    const char* key;
    int stored;  // -1: nothing saved
    Strings events;
};

// Operations of the two plain switches, each from Enabled: what they store and raise.
TEST_F(SwitchesTest, AdAndSoundOperationsStoreAndRaise) {
    // SetState changes the state without storing or raising anything, and ChangeState to the
    // current state does nothing. Enable stores 0 and raises its event even though the switch is
    // already Enabled.
    const ToggleCase cases[] = {
        {"Ad.Disable", [] { Ad::Disable(); }, "states.ad", 1, {"AdDisabled"}},
        {"Ad.Enable", [] { Ad::Enable(); }, "states.ad", 0, {"AdEnabled"}},
        {"Ad.SetState", [] { Ad::SetState(Ad::State::Disabled); }, "states.ad", -1, {}},
        {"Ad.ChangeState same", [] { Ad::ChangeState(Ad::State::Enabled); }, "states.ad", -1, {}},
        {"Ad.ChangeState", [] { Ad::ChangeState(Ad::State::Disabled); }, "states.ad", 1, {"AdDisabled"}},
        {"Ad.ToggleState", [] { Ad::ToggleState(); }, "states.ad", 1, {"AdDisabled"}},
        {"Sound.Disable", [] { Sound::Disable(); }, "states.sound", 1, {"SoundDisabled"}},
        {"Sound.ChangeState",
         [] { Sound::ChangeState(Sound::State::Disabled); },
         "states.sound",
         1,
         {"SoundDisabled"}},
        {"Sound.ChangeState same", [] { Sound::ChangeState(Sound::State::Enabled); }, "states.sound", -1, {}},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a 1 stored by an earlier row would be found by a row that expects -1.
        Managers::StorageManager::Clear();
        // SetState prepares the next row without writing to the store. The log is cleared last,
        // just before the operation under test.
        Ad::SetState(Ad::State::Enabled);
        Sound::SetState(Sound::State::Enabled);
        log().raised.clear();
        c.act();
        EXPECT_EQ(log().raised, c.events);
        EXPECT_EQ(Stored(c.key), c.stored);
    }
}

TEST_F(SwitchesTest, SoundStopsPlayingSoundsOnlyWhenSwitchedOffThroughChangeOrToggle) {
    Load();
    // Disable only flips the switch. The first toggle then turns sound back on, still with no
    // stop, and the second turns it off and stops the playing sounds once.
    Sound::Disable();
    EXPECT_EQ(soundStops, 0) << "Disable alone leaves playing sounds running";
    Sound::ToggleState();
    EXPECT_EQ(Sound::state(), Sound::State::Enabled);
    EXPECT_EQ(soundStops, 0);
    EXPECT_EQ(Sound::ToggleState(), Sound::State::Disabled);
    EXPECT_EQ(soundStops, 1);
}

TEST_F(SwitchesTest, MusicPauseIsNeverStored) {
    Load();
    // Leaves Enabled as the last stored choice, so the pause that follows starts from a known
    // state, and then the log is cleared.
    Music::Disable();
    Music::Enable();
    log().raised.clear();

    EXPECT_EQ(Music::ChangeState(Music::State::Paused), Music::State::Paused);
    EXPECT_EQ(musicPauses, 1);
    // Saving while paused raises no event. Disable then stores 1, and the second pause must leave
    // that 1 in place and not overwrite it with a paused state.
    Music::SaveState();
    Music::Disable();  // the choice made while paused is stored
    Music::Pause();
    EXPECT_EQ(Stored("states.music"), 1) << "the last stored choice survives a pause";
    EXPECT_EQ(log().raised, (Strings{"MusicPaused", "MusicDisabled", "MusicPaused"}));
}

TEST_F(SwitchesTest, MusicChangeAndToggleFollowTheCurrentState) {
    Load();
    Music::Pause();
    log().raised.clear();
    // Leaving Paused raises MusicResumed, not MusicEnabled, and stores 0.
    EXPECT_EQ(Music::ChangeState(Music::State::Enabled), Music::State::Enabled);
    EXPECT_EQ(musicResumes, 1) << "from Paused, Enabled resumes the nodes";
    EXPECT_EQ(Stored("states.music"), 0);

    // Switching off through the toggle raises MusicDisabled first and MusicStopped after it.
    EXPECT_EQ(Music::ToggleState(), Music::State::Disabled);
    EXPECT_EQ(musicStops, 1) << "switching off stops the music";
    EXPECT_EQ(Stored("states.music"), 1);

    EXPECT_EQ(Music::ChangeState(Music::State::Enabled), Music::State::Enabled);
    EXPECT_EQ(musicResumes, 1) << "from Disabled, Enabled only enables";
    // Asking for the state it already has adds no event, so the log ends with a single
    // MusicEnabled.
    EXPECT_EQ(Music::ChangeState(Music::State::Enabled), Music::State::Enabled);
    EXPECT_EQ(log().raised, (Strings{"MusicResumed", "MusicDisabled", "MusicStopped", "MusicEnabled"}));
}

// Vibration's availability is left at its default (false); music is made unavailable.
TEST_F(SwitchesTest, UnavailableServicesReadDisabledWithoutTouchingTheStore) {
    EXPECT_TRUE(Music::IsAvailable()) << "music's default answers true";
    // Replaces the default answer of true. The stored 0 would otherwise load as Enabled, so
    // reading Disabled shows that availability comes before the stored value.
    Music::slots().isAvailable.Assign([] { return false; });
    Store("states.music", 0);
    Store("states.vibration", 0);
    Load();
    EXPECT_EQ(Music::state(), Music::State::Disabled);
    EXPECT_EQ(Vibration::state(), Vibration::State::Disabled);
    // The value stays 0: the player's choice is kept in the store although the switch reads
    // Disabled.
    EXPECT_EQ(Stored("states.music"), 0);
    EXPECT_EQ(Stored("states.vibration"), 0);
}

TEST_F(SwitchesTest, ReportingSwitchesRaiseTheirChangedEventAfterTheStateEvent) {
    // Vibration is unavailable by default and would load as Disabled, and the first toggle would
    // then not switch it off.
    Vibration::slots().isAvailable.Append([] { return true; });
    Load();
    EXPECT_EQ(Vibration::ToggleState(), Vibration::State::Disabled);
    EXPECT_EQ(Gyroscope::ToggleState(), Gyroscope::State::Disabled);
    // The gyroscope is already Disabled, so nothing is raised: four operations give six events,
    // two for each of the three real changes.
    EXPECT_EQ(Gyroscope::ChangeState(Gyroscope::State::Disabled), Gyroscope::State::Disabled);
    EXPECT_EQ(Vibration::ChangeState(Vibration::State::Enabled), Vibration::State::Enabled);
    EXPECT_EQ(log().raised, (Strings{"VibrationDisabled", "VibrationStateChanged", "GyroscopeDisabled",
                                     "GyroscopeStateChanged", "VibrationEnabled", "VibrationStateChanged"}));
    EXPECT_EQ(Stored("states.vibration"), 0);
    EXPECT_EQ(Stored("states.gyroscope"), 1);
}

TEST_F(SwitchesTest, VibrateReachesTheSlotOnlyWhileEnabled) {
    std::vector<Vibration::Style> styles;
    Vibration::slots().vibrate.Append([&styles](Vibration::Style style) { styles.push_back(style); });
    Vibration::slots().isAvailable.Append([] { return true; });
    Load();
    Vibration::Vibrate(Vibration::Style::Heavy);
    // The Light request after this must not reach the slot, which leaves Heavy as the only
    // recorded style.
    Vibration::ChangeState(Vibration::State::Disabled);
    Vibration::Vibrate(Vibration::Style::Light);
    EXPECT_EQ(styles, std::vector<Vibration::Style>{Vibration::Style::Heavy});
}

TEST_F(SwitchesTest, GyroscopeRotationIsZeroWhileDisabled) {
    Gyroscope::ChangeState(Gyroscope::State::Disabled);
    EXPECT_EQ(Gyroscope::GetRotation(), glm::vec3(0.f));
    EXPECT_FALSE(Gyroscope::IsAvailable()) << "the desktop has no gyroscope";
}

// Locked, asking for the mode stores it and announces it, and the mode still reads off; the
// develop panels take the announcement without showing (their own tests).
TEST_F(SwitchesTest, DevelopStoresButStaysLockedOff) {
    // The toggle starts from a switch that reads off, so it asks for Enabled: 0 is stored and
    // DevelopEnabled is raised, yet the returned state is still Disabled because of the lock.
    EXPECT_EQ(Develop::ToggleState(), Develop::State::Disabled);
    EXPECT_EQ(Stored("states.develop"), 0);
    EXPECT_EQ(log().raised, Strings{"DevelopEnabled"});
    // The switch still reads off, so this counts as a change again and raises a second
    // DevelopEnabled.
    EXPECT_EQ(Develop::ChangeState(Develop::State::Enabled), Develop::State::Disabled);
    EXPECT_EQ(Develop::ChangeState(Develop::State::Disabled), Develop::State::Disabled);
    Develop::SetState(Develop::State::Disabled);
    // The two requests for Disabled raise no event, yet the stored value has gone from 0 to 1.
    EXPECT_EQ(Stored("states.develop"), 1);
    EXPECT_EQ(log().raised, (Strings{"DevelopEnabled", "DevelopEnabled"}));
    EXPECT_FALSE(Develop::IsEnabled());
}

TEST_F(SwitchesTest, UnlockedDevelopFollowsTheStoredValueAndToggles) {
    // Locks the mode again when the test body is left, even by an exception, so that later tests
    // do not start unlocked.
    struct Relock {
        ~Relock() { Develop::SetUnlocked(false); }
    } relock;
    Develop::SetUnlocked(true);
    EXPECT_FALSE(Develop::IsEnabled()) << "nothing stored reads off";
    EXPECT_EQ(Develop::ToggleState(), Develop::State::Enabled);
    EXPECT_TRUE(Develop::IsEnabled());
    EXPECT_EQ(Develop::ToggleState(), Develop::State::Disabled);
    EXPECT_EQ(Stored("states.develop"), 1);
    // Leaves Enabled as the last choice, so the check after locking shows that the lock wins over
    // it.
    EXPECT_EQ(Develop::ChangeState(Develop::State::Enabled), Develop::State::Enabled);
    EXPECT_EQ(log().raised, (Strings{"DevelopEnabled", "DevelopDisabled", "DevelopEnabled"}));
    Develop::SetUnlocked(false);
    EXPECT_FALSE(Develop::IsEnabled()) << "locked again, the stored value no longer counts";
}

}  // namespace
}  // namespace Tavrin
