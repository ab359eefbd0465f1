/*
 * Runs the settings manager against asset folders written to disk: lookup by name and by exact
 * class, the framework record read from Settings/settings.yaml, loads that fail, and remote
 * parameters written over a loaded asset. The manager keeps static state, so the fixture registers
 * two test classes and resets the manager before and after a test, and a test that loads
 * successfully more than once resets it in between. The first use of the manager does the loading,
 * so a folder has to exist before it. The last test leaves the manager aside and reads the game's
 * own configuration file.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/frame_pacer.h"
#include "engine/core/input.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/core/yaml.h"
#include "framework/managers/settings_manager.h"
#include "framework/settings/application/application.h"
#include "framework/settings/application/music.h"
#include "framework/settings/application/sound.h"
#include "framework/settings/asset_folder.h"

namespace {

using Tavrin::Managers::SettingsManager;
namespace Framework = Tavrin::Settings;

// Stands in for the game's tuning record.
class Tuning : public Framework::Application::Application {
  public:
    // The defaults differ from what GameFiles writes, 3 against 4 and 1 against 0.8, so a matching
    // value proves that the asset's text was read.
    int rateLevel = 3;
    float botSpeedModification = 1.f;
    bool isTutorialEnabled = false;

    // Ties the keys of the text to the members. A key the text lacks leaves the initializer in
    // place: GameFiles gives no isTutorialEnabled, so it stays false after a load.
    static const engine::data::FieldTable<Tuning>& Fields() {
        static const engine::data::FieldTable<Tuning> table{
            {"rateLevel", &Tuning::rateLevel},
            {"botSpeedModification", &Tuning::botSpeedModification},
            {"isTutorialEnabled", &Tuning::isTutorialEnabled}};
        return table;
    }
};

// Derives from the framework's Sound so that the tests can show a lookup of Sound itself failing
// while this class is loaded.
class GameSound : public Framework::Application::Sound {
  public:
    float minMusicPitch = 0.f;
    static const engine::data::FieldTable<GameSound>& Fields() {
        static const engine::data::FieldTable<GameSound> table{{"minMusicPitch", &GameSound::minMusicPitch}};
        return table;
    }
};

// The banner's display is written as an enum name, and unknownTopLevel is there to show that a key
// without a field does not stop the load.
constexpr const char* kSettingsYaml = R"(ad:
  interstitial: {display: Display}
  banner: {display: OnMenuState}
  rewarded: {display: Display}
data: {index: v2}
audio:
  sound: {isEnableByDefault: true}
  music: {isEnableByDefault: true, volume: 0.5}
vibration: {isEnableByDefault: true}
services:
  leaderboards: [board.main, board.weekly]
purchases: {products: [coins.small]}
unknownTopLevel: [1, 2]
)";

// The entries mix folder depths and the extensions yaml, yml and json. An asset's name is its file
// name without the folder and the last extension, so Settings/settings.music.yml becomes
// settings.music. The rewards text has no type and so is not an asset. The map is returned by
// value, which lets a test change its own copy.
std::map<std::string, std::string> GameFiles() {
    return {
        {"Settings/settings.yaml", kSettingsYaml},
        {"Settings/settings.application.yaml",
         "type: Tavrin.Tests.Tuning\nrateLevel: 4\nbotSpeedModification: 0.8\n"},
        {"Settings/Audio/settings.sound.json", R"({"type": "Tavrin.Tests.GameSound", "minMusicPitch": 0.6})"},
        {"Settings/settings.music.yml", "type: Tavrin.Settings.Application.Music\n"},
        {"Settings/settings.rewards.yaml", "days: [10, 20]\n"}};
}

class SettingsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The type text in a file is matched to a class through this registration, so it has to be
        // in place before a test triggers a load.
        Tavrin::DataAssets::Register<Tuning>("Tavrin.Tests.Tuning");
        Tavrin::DataAssets::Register<GameSound>("Tavrin.Tests.GameSound");
        SettingsManager::Reset();
    }
    void TearDown() override { SettingsManager::Reset(); }

    // Turns a thrown std::exception into its message, so that a test can compare or search the
    // text. An action that does not throw gives "no failure", which then shows up in the failed
    // comparison.
    static std::string FailureOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    }
};

TEST_F(SettingsManagerTest, AssetsAreServedByNameAndExactClassNextToTheFrameworkRecord) {
    TavrinTests::AssetFolder folder(GameFiles());
    // This first use loads the folder; the lookups that follow are served from that load.
    Tuning& tuning = SettingsManager::GetSettings<Tuning>();
    EXPECT_EQ(tuning.rateLevel, 4);
    EXPECT_FLOAT_EQ(tuning.botSpeedModification, 0.8f);
    // Comparing addresses shows that the lookup by name and the lookup by class return one object,
    // not two equal copies.
    EXPECT_EQ(&SettingsManager::GetSettings("settings.application"), &tuning);
    EXPECT_FLOAT_EQ(SettingsManager::GetSettings<GameSound>().minMusicPitch, 0.6f);
    EXPECT_EQ(SettingsManager::GetSettings<Framework::Application::Music>().name(), "settings.music");

    // By exact class: the bases of the stored classes are not found.
    EXPECT_EQ(FailureOf([] { SettingsManager::GetSettings<Framework::Application::Application>(); }),
              "There is no settings asset of class Tavrin::Settings::Application::Application");
    EXPECT_THROW(SettingsManager::GetSettings<Framework::Application::Sound>(), Tavrin::Exception);
    EXPECT_THROW(SettingsManager::GetSettings("settings.rewards"), Tavrin::Exception)
        << "a text without a type is not a settings asset";

    // The argument is a zero-based position in the services.leaderboards list. With two entries, 0
    // and 1 are valid, so 2 and -1 lie just past either end.
    EXPECT_EQ(SettingsManager::GetServicesLeaderboardID(1), "board.weekly");
    EXPECT_THROW(SettingsManager::GetServicesLeaderboardID(2), Tavrin::Exception);
    EXPECT_THROW(SettingsManager::GetServicesLeaderboardID(-1), Tavrin::Exception);
}

// A class's asset is looked up once per load: after a reset and a load of other files, the next
// use serves the new asset, and a failed load serves none.
TEST_F(SettingsManagerTest, AClassIsServedTheAssetOfTheCurrentLoad) {
    {
        TavrinTests::AssetFolder folder(GameFiles());
        EXPECT_EQ(SettingsManager::GetSettings<Tuning>().rateLevel, 4);
    }
    // Ends the first load. The next lookup then reads the folder that is the main store at that
    // moment and finds 9 instead of 4.
    SettingsManager::Reset();
    {
        std::map<std::string, std::string> files = GameFiles();
        files["Settings/settings.application.yaml"] = "type: Tavrin.Tests.Tuning\nrateLevel: 9\n";
        TavrinTests::AssetFolder folder(files);
        EXPECT_EQ(SettingsManager::GetSettings<Tuning>().rateLevel, 9);
        // A pointer remembered for the class from the earlier load would differ from the object
        // found by name.
        EXPECT_EQ(&SettingsManager::GetSettings<Tuning>(),
                  &SettingsManager::GetSettings("settings.application"));
    }
    SettingsManager::Reset();
    {
        TavrinTests::AssetFolder folder(
            std::map<std::string, std::string>{{"Settings/settings.yaml", "audio: [unclosed"}});
        // The list in the text is not closed, so the load fails, and the message has to name the
        // configuration file even though the caller asked for Tuning.
        EXPECT_NE(FailureOf([] { SettingsManager::GetSettings<Tuning>(); }).find("Settings/settings"),
                  std::string::npos);
    }
    SettingsManager::Reset();
    {
        std::map<std::string, std::string> files = GameFiles();
        // This load succeeds but has no Tuning. If anything from the earlier loads were still
        // remembered for the class, the lookup would return it instead of throwing.
        files.erase("Settings/settings.application.yaml");
        TavrinTests::AssetFolder folder(files);
        EXPECT_THROW(SettingsManager::GetSettings<Tuning>(), Tavrin::Exception);
    }
}

// Loading the settings is also where the game tells the platform it takes one finger at a time
// and wants sixty frames a second; until then the platform's defaults stand.
TEST_F(SettingsManagerTest, LoadingTurnsMultiTouchOffAndAsksForSixtyFrames) {
    // Both switches are static and an earlier test's load may have changed them, so they are put
    // back before the defaults are checked.
    engine::Input::Reset();
    engine::FrameRate::Reset();
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(engine::FrameRate::target(), engine::FrameRate::kPlatformDefault);
    TavrinTests::AssetFolder folder(GameFiles());
    // Runs the load without asking for an asset, which shows that the load itself makes the two
    // changes.
    SettingsManager::EnsureInitialized();
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(engine::FrameRate::target(), 60);
    // Puts the defaults back so that the load's choices do not carry over into later tests.
    engine::Input::Reset();
    engine::FrameRate::Reset();
}

// One text for Settings/settings.yaml, followed by the values the loaded record should hold.
struct ConfigurationCase {
    const char* name;
    const char* yaml;
    bool sound, music, vibration;
    Framework::Ad::Banner::Display banner;
    std::vector<std::string> products;
};

TEST_F(SettingsManagerTest, TheFrameworkRecordIgnoresUnknownKeysAndKeepsZeroesForMissingOnes) {
    // The second text writes the banner's display as a number, and 3 reads as OnGameState, so both
    // names and numbers are accepted. The empty text is a valid configuration: its switches are
    // off, the banner is None and the product list is empty.
    const ConfigurationCase cases[] = {
        {"every key, and some the record lacks",
         kSettingsYaml,
         true,
         true,
         true,
         Framework::Ad::Banner::Display::OnMenuState,
         {"coins.small"}},
        {"no audio",
         "vibration: {isEnableByDefault: true}\nad: {banner: {display: 3}}\n",
         false,
         false,
         true,
         Framework::Ad::Banner::Display::OnGameState,
         {}},
        {"an empty text", "", false, false, false, Framework::Ad::Banner::Display::None, {}},
    };
    for (const ConfigurationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the record loaded for the previous case would still be served, and the
        // new folder would not be read.
        SettingsManager::Reset();
        TavrinTests::AssetFolder folder(TavrinTests::Files{{"Settings/settings.yaml", c.yaml}});
        const Framework::Settings& settings = SettingsManager::settings();
        EXPECT_EQ(settings.audio.sound.isEnableByDefault, c.sound);
        EXPECT_EQ(settings.audio.music.isEnableByDefault, c.music);
        EXPECT_EQ(settings.vibration.isEnableByDefault, c.vibration);
        EXPECT_EQ(settings.ad.banner.display, c.banner);
        EXPECT_EQ(settings.purchases.products, c.products);
    }
}

TEST_F(SettingsManagerTest, TheFrameworkRecordWritesEnumsByNameAndReadsItsOwnText) {
    Framework::Settings settings;
    settings.ad.interstitial.display = Framework::Ad::Display::Display;
    settings.ad.banner.display = Framework::Ad::Banner::Display::OnFinishState;
    settings.services.leaderboards = {"board.main"};
    const std::string text = Tavrin::Yaml::Serialize(settings);
    // Looks at the text itself, because the round trip below would also pass if the enum were
    // written as a number, which the reader accepts as well.
    EXPECT_NE(text.find("OnFinishState"), std::string::npos) << text;
    const auto back = Tavrin::Yaml::Deserialize<Framework::Settings>(text);
    EXPECT_EQ(back.ad.interstitial.display, Framework::Ad::Display::Display);
    EXPECT_EQ(back.ad.banner.display, Framework::Ad::Banner::Display::OnFinishState);
    EXPECT_EQ(back.services.leaderboards, settings.services.leaderboards);
}

// The files of one folder that must not load, with the text its failure has to contain.
struct BrokenCase {
    const char* name;
    std::map<std::string, std::string> files;
    const char* message;  // a part of the failure
};

TEST_F(SettingsManagerTest, DuplicatesAndMissingOrBadConfigurationStopTheLoading) {
    // The first pair shares a name but not a class, across two folders and two formats; the second
    // shares a class but not a name, since settings.music.old.yaml loses just its last extension.
    // Both messages list the two paths in order. The remaining cases break the configuration text
    // itself: it is absent, malformed, or holds a word where a switch is expected, in which case
    // the message gives the dotted path of the key.
    const BrokenCase cases[] = {
        {"two assets of one name",
         {{"Settings/settings.yaml", ""},
          {"Settings/A/settings.music.yaml", "type: Tavrin.Settings.Application.Music"},
          {"Settings/B/settings.music.json", R"({"type": "Tavrin.Tests.GameSound"})"}},
         "Two settings assets are named settings.music: Settings/A/settings.music and "
         "Settings/B/settings.music"},
        {"two assets of one class",
         {{"Settings/settings.yaml", ""},
          {"Settings/settings.music.yaml", "type: Tavrin.Settings.Application.Music"},
          {"Settings/settings.music.old.yaml", "type: Tavrin.Settings.Application.Music"}},
         "Two settings assets are of class Tavrin.Settings.Application.Music: Settings/settings.music and "
         "Settings/settings.music.old"},
        {"no configuration text",
         {{"Settings/settings.music.yaml", "type: Tavrin.Settings.Application.Music"}},
         "Settings/settings"},
        {"malformed configuration", {{"Settings/settings.yaml", "audio: [unclosed"}}, "Settings/settings"},
        {"a configuration value of the wrong type",
         {{"Settings/settings.yaml", "audio: {sound: {isEnableByDefault: maybe}}"}},
         "audio.sound.isEnableByDefault"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run without a reset between them, which works because a failed load leaves the
        // manager unloaded.
        TavrinTests::AssetFolder folder(c.files);
        const std::string failure = FailureOf([] { SettingsManager::EnsureInitialized(); });
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
        // Nothing half-loaded is served: the next use tries again and fails again.
        EXPECT_EQ(FailureOf([] { SettingsManager::settings(); }), failure);
    }
}

// A remote text and the three field values Tuning should hold after it arrives.
struct RemoteCase {
    const char* name;
    const char* json;
    int rateLevel;
    float botSpeedModification;
    bool isTutorialEnabled;
};

TEST_F(SettingsManagerTest, RemoteParametersOverwriteTheFieldsTheyNameOrNothing) {
    // The starting point is 4, 0.8 and false, from GameFiles and the member defaults. In the
    // fourth case rateLevel 9 is good but "yes" is not a boolean, so the whole text is dropped and
    // rateLevel stays 4.
    const RemoteCase cases[] = {
        {"one field named", R"({"rateLevel": 7})", 7, 0.8f, false},
        {"several fields", R"({"isTutorialEnabled": true, "botSpeedModification": 1.5})", 4, 1.5f, true},
        {"no field named", R"({"unknown": 1, "type": "Other"})", 4, 0.8f, false},
        {"a bad type changes nothing, not even the good field",
         R"({"rateLevel": 9, "isTutorialEnabled": "yes"})", 4, 0.8f, false},
        {"malformed text", R"({"rateLevel": )", 4, 0.8f, false},
    };
    for (const RemoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases write into the loaded asset, so a fresh load is needed to start again from
        // 4, 0.8 and false.
        SettingsManager::Reset();
        TavrinTests::AssetFolder folder(GameFiles());
        // The reference is taken before the event, so the checks below show that the overwrite
        // reaches the object callers already hold.
        const Tuning& tuning = SettingsManager::GetSettings<Tuning>();
        // A text that cannot be applied must not throw back into whoever raised the event.
        EXPECT_NO_THROW(Tavrin::Events::RemoteParametersReceived.Call(c.json));
        EXPECT_EQ(tuning.rateLevel, c.rateLevel);
        EXPECT_FLOAT_EQ(tuning.botSpeedModification, c.botSpeedModification);
        EXPECT_EQ(tuning.isTutorialEnabled, c.isTutorialEnabled);
        EXPECT_EQ(tuning.name(), "settings.application") << "the asset keeps its identity";
    }
}

TEST_F(SettingsManagerTest, EnablingAgainKeepsOneSubscriptionAndUnloadingDropsIt) {
    // The count is taken as a baseline, so the checks hold whatever else is subscribed to the
    // event.
    const std::size_t subscribers = Tavrin::Events::RemoteParametersReceived.subscribers().size();
    {
        TavrinTests::AssetFolder folder(GameFiles());
        Tuning& tuning = SettingsManager::GetSettings<Tuning>();
        // The folder holds three typed assets, yet the load adds a single subscription.
        EXPECT_EQ(Tavrin::Events::RemoteParametersReceived.subscribers().size(), subscribers + 1);
        tuning.OnEnable();
        tuning.OnEnable();
        EXPECT_EQ(Tavrin::Events::RemoteParametersReceived.subscribers().size(), subscribers + 1);
        // An overwrite stages a copy; neither it nor the assignment back adds a subscription.
        Tavrin::Events::RemoteParametersReceived.Call(R"({"rateLevel": 2})");
        EXPECT_EQ(tuning.rateLevel, 2);
        EXPECT_EQ(Tavrin::Events::RemoteParametersReceived.subscribers().size(), subscribers + 1);
        // Unloading is what takes the subscription away, so the count outside the block is the
        // baseline again.
        SettingsManager::Reset();
    }
    EXPECT_EQ(Tavrin::Events::RemoteParametersReceived.subscribers().size(), subscribers);
}

// Reads the file with the plain deserializer and a store of its own, so neither registered asset
// classes nor the manager's state play a part.
TEST(ShippedSettings, TheGamesConfigurationReadsWithEverySwitchOn) {
    engine::assets::AssetStore store(std::string(TAVRIN_TEST_FIXTURES) + "/../../assets");
    engine::assets::AssetStore::SetMain(&store);
    const auto settings =
        Tavrin::Yaml::DeserializeFile<Framework::Settings>(SettingsManager::configurationFilePath);
    // The store is a local, so the main pointer is cleared before the test returns. The record is
    // held by value and can be checked afterwards.
    engine::assets::AssetStore::SetMain(nullptr);
    EXPECT_TRUE(settings.audio.sound.isEnableByDefault);
    EXPECT_TRUE(settings.audio.music.isEnableByDefault);
    EXPECT_TRUE(settings.vibration.isEnableByDefault);
    EXPECT_FALSE(settings.services.leaderboards.empty());
    EXPECT_FALSE(settings.purchases.products.empty());
}

}  // namespace
