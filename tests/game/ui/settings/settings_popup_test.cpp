/*
 * Drives the settings popup and the rate screen with taps and stepped frames, then checks the
 * visible rows, the raised events, the saved integers and the calls that reach the services.
 * SettingsTest builds the scene and fills the service slots with lambdas that write to static
 * members; RateTest adds helpers for the rate screen on top. SetUp zeroes the counters and
 * TearDown puts the flags back to true. A case that needs other flags therefore restarts first,
 * sets them next and opens the popup last.
 */
#include "game/ui/popups/settings/settings.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "framework/controllers/back_button.h"
#include "framework/services/ad.h"
#include "framework/services/advertising.h"
#include "framework/services/dialogs.h"
#include "framework/services/media.h"
#include "framework/services/music.h"
#include "framework/services/publisher.h"
#include "framework/services/sound.h"
#include "framework/services/vibration.h"
#include "framework/templates/component_types.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/ui/panels/menu/menu_buttons.h"
#include "game/ui/panels/menu/menu_panels.h"
#include "game/ui/popups/settings/button_toggle.h"
#include "game/ui/popups/settings/registration.h"
#include "game/ui/screens/rate/rate.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Entities::ButtonToggle;
using Tavrin::Application::Entities::RateStar;
using Tavrin::Controllers::BackButton;
using Strings = std::vector<std::string>;

// The events a switch raises, by name, in the order raised.
class SwitchEvents {
  public:
    // SetUp calls this after the loaded and started events, so what startup raises is not
    // recorded. The handlers all append to one list, which keeps the order across different
    // events.
    void Listen() {
        Add(Tavrin::Events::MusicEnabled, "MusicEnabled");
        Add(Tavrin::Events::MusicDisabled, "MusicDisabled");
        Add(Tavrin::Events::MusicStopped, "MusicStopped");
        Add(Tavrin::Events::SoundEnabled, "SoundEnabled");
        Add(Tavrin::Events::SoundDisabled, "SoundDisabled");
        Add(Tavrin::Events::VibrationEnabled, "VibrationEnabled");
        Add(Tavrin::Events::VibrationDisabled, "VibrationDisabled");
        Add(Tavrin::Events::VibrationStateChanged, "VibrationStateChanged");
        Add(Tavrin::Application::Events::ToggleEnabled, "ToggleEnabled");
        Add(Tavrin::Application::Events::ToggleDisabled, "ToggleDisabled");
    }
    // Each handler comes off the event it was added to. The events are global and the handlers
    // hold this object, so they must be gone before it is.
    void Stop() {
        for (auto& [event, handler] : handlers_) *event -= handler;
        handlers_.clear();
    }
    Strings raised;

  private:
    // The handler keeps the object's address and the name pointer: the object must stay in place
    // while it listens, and the name must outlive it, as the literals in Listen do.
    void Add(Tavrin::Event<>& event, const char* name) {
        handlers_.emplace_back(&event, event.Add([this, name] { raised.emplace_back(name); }));
    }
    std::vector<std::pair<Tavrin::Event<>*, Tavrin::Handler<>>> handlers_;
};

// The shipped interface with the menu's settings button, the settings popup, the rate screen and
// the square panel; vibration available unless a case says otherwise, the save in the scene's
// folder (kept over a restart when asked).
class SettingsTest : public tavrin::test::FlowScene {
  protected:
    // Static, so the captureless lambdas in SetUp can use them. The lambdas read the flags at each
    // call, which lets a test change them after SetUp.
    static inline bool vibrationAvailable = true;
    static inline bool privacyAvailable = true;
    static inline bool release = true;
    static inline int privacyAsked = 0, storeOpened = 0, musicStops = 0;
    static inline std::vector<std::array<float, 2>> squareShown;
    static inline int squareHidden = 0;

    void SetUp() override {
        using Tavrin::Managers::PrefabsManager;
        using Tavrin::Managers::ScenesManager;
        startApplication = false;
        FlowScene::SetUp();
        // Storage is reset before the copy and gets its folder only once the kept files are in
        // place. Clearing the path makes the restore happen once, so a later plain restart does
        // not repeat it.
        if (!keptSave_.empty()) {
            // A restart: the next process reads what the last one saved.
            Tavrin::Managers::StorageManager::Reset();
            fs::copy(keptSave_, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            fs::remove_all(keptSave_);
            keptSave_.clear();
            Tavrin::Managers::StorageManager::SetFolder(folder.string());
        }
        const std::vector<PrefabsManager::TemplatePtr> flow = ScenesManager::PresentationTemplatesInOrder();
        // An earlier SetUp in the same process may have registered the menu types, so they are
        // registered only when the lookup finds nothing.
        if (!Tavrin::Templates::ComponentTypes::Find("Tavrin.Application.Panels.SettingsButton"))
            Tavrin::Application::Entities::RegisterMenuTypes();
        Tavrin::Application::RegisterSettingsTypes();
        for (const auto& prefab : ScenesManager::PresentationTemplatesInOrder()) {
            const std::string kind = prefab->EntityClass();
            if (kind != "Tavrin.Application.Panels.SettingsButton" &&
                kind != "Tavrin.Application.Popups.Settings" && kind != "Tavrin.Application.Screens.Rate" &&
                kind != "Tavrin.Application.Panels.Square")
                continue;
            PrefabsManager::Instantiate<Tavrin::Presentations::Presentation>(*prefab).SetParent(canvas,
                                                                                                false);
        }
        // Starts run before the counters are zeroed, so calls made while the scene is built do not
        // count. The service lambdas go in before the loaded and started events, so whatever those
        // events reach already uses them.
        world->RunStarts();
        privacyAsked = storeOpened = musicStops = squareHidden = 0;
        squareShown.clear();
        Tavrin::Application::Controllers::EditFacts().releaseFeaturesEnabled = [] { return release; };
        Tavrin::Vibration::slots().isAvailable.Assign([] { return vibrationAvailable; });
        Tavrin::Permissions::slots().isPrivacySettingsAvailable.Assign([] {
            ++privacyAsked;
            return privacyAvailable;
        });
        Tavrin::Media::slots().openStore.Assign(
            [](const std::string&, const std::string&) { ++storeOpened; });
        Tavrin::Square::slots().show.Assign([](float x, float y) { squareShown.push_back({x, y}); });
        Tavrin::Square::slots().hide.Assign([] { ++squareHidden; });
        // Of the three playback callbacks the first two do nothing and the third counts the stops.
        Tavrin::Music::SetPlayback({[] {}, [] {}, [] { ++musicStops; }});
        Tavrin::Sound::SetStopAll([] {});
        Tavrin::Events::ApplicationLoaded.Call();
        Tavrin::Events::ApplicationStarted.Call();
        Step(0.5f);
        events.Listen();
    }
    // The listeners and the playback callbacks are dropped before the scene goes. The slot lambdas
    // are not cleared here; they touch only static members, so they do not depend on this fixture
    // object.
    void TearDown() override {
        events.Stop();
        Tavrin::Music::SetPlayback({});
        Tavrin::Sound::SetStopAll({});
        vibrationAvailable = privacyAvailable = release = true;
        FlowScene::TearDown();
    }
    // The next SetUp starts on what this one saved, as a new process would.
    void RestartOnTheSameSave() {
        // The save is copied beside the scene's folder, so /tmp/a is kept as /tmp/a.kept, and a
        // leftover copy is removed first so that no old file mixes in. The non-empty path is what
        // tells the next SetUp to restore.
        keptSave_ = folder.string() + ".kept";
        fs::remove_all(keptSave_);
        fs::copy(folder, keptSave_, fs::copy_options::recursive);
        Restart();
    }

    static void EnterMenu() {
        using Tavrin::Application::Managers::StatesManager;
        StatesManager::globalStateMachine().Init<Phases::Menu>();
        Step(0.5f);
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed, but the caller
    // carries on with its next line.
    void OpenSettings() {
        EnterMenu();
        ASSERT_TRUE(Tappable("settings_button/settingsButton"));
        Tap("settings_button/settingsButton");
        Step(0.5f);
        ASSERT_EQ(popup(), "Settings");
    }
    // A tap low on the object, clear of what sits in the middle of the screen.
    void TapNearTheBottom(std::string_view path) {
        // Corners 0 and 3 are used as the ends of the bottom edge. With them at (0, 0) and (540,
        // 0) the tap lands at (270, 20), halfway along and 20 units up.
        glm::vec3 corners[4];
        Find(path)->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
        const glm::vec2 at(0.5f * (corners[0].x + corners[3].x), corners[0].y + 20.f);
        engine::Input::PushPointer(engine::PointerEvent::Type::Down, at);
        Frame();
        // The release goes into a later frame than the press, so the two are handled as separate
        // steps.
        engine::Input::PushPointer(engine::PointerEvent::Type::Up, at);
        Frame();
    }
    // An object that is not found counts as inactive, and so does one whose parent is hidden. A
    // false result alone does not prove that the path exists.
    bool Active(std::string_view path) const {
        engine::SceneObject* object = Find(path);
        return object != nullptr && object->activeInHierarchy();
    }
    // The position is local to the knob's parent, so it can be compared with ButtonToggle's
    // constants wherever the row sits.
    glm::vec3 Knob(std::string_view row) const {
        return Find("settings/foreground/" + std::string(row) + "/toggle/action")
            ->GetComponent<Tavrin::Entities::Node>()
            ->GetLocalPosition();
    }
    // The stored integer as a new process finds it on disk.
    int Saved(std::string_view key) const {
        // A store opened afresh on the folder reads what was written there, not what the running
        // game holds. The default of -1 tells a missing key from a saved 0 or 1.
        engine::prefs::PrefsStore store(folder);
        return store.GetInt(key, -1);
    }

    SwitchEvents events;

  private:
    std::string keptSave_;
};

TEST_F(SettingsTest, RowsFollowTheReleaseFeaturesThePrivacyServiceAndTheVibration) {
    // The privacy row needs both release and the privacy service, the bottom separator follows
    // release alone and the haptic row follows vibration alone. In the second case release is true
    // and privacy false, so the separator shows without the row.
    struct Case {
        bool release, privacy, vibration;
        bool privacyRow, bottomSeparator, hapticRow;
        int privacyAsked;
    };
    const Case cases[] = {
        {true, true, true, true, true, true, 1},       {true, false, true, false, true, true, 1},
        {false, true, true, false, false, true, 0},    {true, true, false, true, true, false, 1},
        {false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "release " << c.release << " privacy " << c.privacy << " vibration " << c.vibration);
        // TearDown turns the flags back to true, so they are set after the restart. Startup thus
        // still runs with release true, and the cases expecting zero privacy questions also show
        // that startup asks none.
        Restart();
        release = c.release;
        privacyAvailable = c.privacy;
        vibrationAvailable = c.vibration;
        OpenSettings();
        EXPECT_TRUE(Active("settings/foreground/sound"));
        EXPECT_TRUE(Active("settings/foreground/music"));
        EXPECT_EQ(Active("settings/foreground/privacy"), c.privacyRow);
        EXPECT_EQ(Active("settings/foreground/separatorBottom"), c.bottomSeparator);
        EXPECT_EQ(Active("settings/foreground/haptic"), c.hapticRow);
        EXPECT_FALSE(Active("settings/foreground/develop"));
        EXPECT_FALSE(Active("settings/foreground/restore"));
        EXPECT_FALSE(Active("settings/foreground/separatorMiddle"));
        EXPECT_EQ(privacyAsked, c.privacyAsked) << "the consent service is asked only in release";
        EXPECT_EQ(Find("settings/foreground/haptic/label")->GetComponent<Tavrin::Entities::Text>()->GetText(),
                  "VIBRO");
    }
}

TEST_F(SettingsTest, EachSwitchFlipsItsServiceRaisesItsEventsInOrderAndSavesItsKey) {
    struct Case {
        const char* row;
        const char* key;
        // The service's own events come first and the toggle's event last. Switching music off
        // adds MusicStopped between the two.
        Strings offEvents, onEvents;
        int stopsWhenOff;
    };
    const Case cases[] = {
        {"sound", "states.sound", {"SoundDisabled", "ToggleDisabled"}, {"SoundEnabled", "ToggleEnabled"}, 0},
        {"music",
         "states.music",
         {"MusicDisabled", "MusicStopped", "ToggleDisabled"},
         {"MusicEnabled", "ToggleEnabled"},
         1},
        {"haptic",
         "states.vibration",
         {"VibrationDisabled", "VibrationStateChanged", "ToggleDisabled"},
         {"VibrationEnabled", "VibrationStateChanged", "ToggleEnabled"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Restart();
        OpenSettings();
        const std::string toggle = std::string("settings/foreground/") + c.row + "/toggle";
        EXPECT_EQ(Knob(c.row), ButtonToggle::kEnabledPosition) << "on by default";

        // Drops what opening the popup raised, so the comparison sees this tap alone.
        events.raised.clear();
        Tap(toggle);
        EXPECT_EQ(events.raised, c.offEvents);
        // The stored value is inverted: 1 means off and 0 means on.
        EXPECT_EQ(Saved(c.key), 1) << "off is saved at once";
        EXPECT_EQ(musicStops, c.stopsWhenOff);
        // The events and the save are checked before this wait; only the knob needs the time to
        // slide.
        Step(0.4f);
        EXPECT_EQ(Knob(c.row), ButtonToggle::kDisabledPosition);

        events.raised.clear();
        Tap(toggle);
        EXPECT_EQ(events.raised, c.onEvents);
        EXPECT_EQ(Saved(c.key), 0);
        Step(0.4f);
        EXPECT_EQ(Knob(c.row), ButtonToggle::kEnabledPosition);
    }
}

TEST_F(SettingsTest, MusicSwitchedOffStaysOffAfterARestart) {
    OpenSettings();
    Tap("settings/foreground/music/toggle");
    // Without this the checks after the restart could pass or fail for the wrong reason.
    ASSERT_FALSE(Tavrin::Music::IsEnabled());
    RestartOnTheSameSave();

    // Checked before the popup opens, so the state must come from loading the save and not from
    // the popup.
    EXPECT_EQ(Tavrin::Music::state(), Tavrin::Music::State::Disabled) << "read back from the save";
    OpenSettings();
    EXPECT_EQ(Knob("music"), ButtonToggle::kDisabledPosition) << "the popup shows the saved state";
    EXPECT_EQ(Knob("sound"), ButtonToggle::kEnabledPosition);
    events.raised.clear();
    Tap("settings/foreground/music/toggle");
    EXPECT_EQ(events.raised, (Strings{"MusicEnabled", "ToggleEnabled"}));
    EXPECT_EQ(Saved("states.music"), 0);
    Step(0.4f);
    EXPECT_EQ(Knob("music"), ButtonToggle::kEnabledPosition);
}

TEST_F(SettingsTest, TheDevelopSwitchAlwaysSlidesBackToOff) {
    OpenSettings();
    engine::SceneObject* row = Find("settings/foreground/develop");
    // The row is hidden when the popup opens, so the test turns it on by hand to reach its switch.
    row->SetActive(true);
    auto* toggle = Find("settings/foreground/develop/toggle")->GetComponent<ButtonToggle>();
    EXPECT_EQ(Knob("develop"), ButtonToggle::kDisabledPosition);
    events.raised.clear();
    Tap("settings/foreground/develop/toggle");
    // The tap raises the off event alone; an enabled event before it would fail the comparison.
    EXPECT_EQ(events.raised, (Strings{"ToggleDisabled"}));
    Step(0.4f);
    EXPECT_EQ(Knob("develop"), ButtonToggle::kDisabledPosition);
    EXPECT_FALSE(toggle->GetState());
}

// The popup comes in as every plain popup does: its backdrop darkens from half to 0.8 and its body
// settles from a tilted, smaller start.
TEST_F(SettingsTest, TheBodySettlesInOverADarkeningBackdrop) {
    EnterMenu();
    Tap("settings_button/settingsButton");
    // A single frame starts the entrance without finishing it, so both values are caught on their
    // way. The later step of 1.5 s lets them settle.
    Frame();
    auto* backdrop = Find("settings/background")->GetComponent<Tavrin::Entities::Node>();
    auto* body = Find("settings/foreground")->GetComponent<Tavrin::Entities::Node>();
    EXPECT_LT(backdrop->GetFade(), 0.8f);
    EXPECT_LT(body->GetScaleX(), 1.f);
    Step(1.5f);
    EXPECT_NEAR(backdrop->GetFade(), 0.8f, 1e-3f);
    EXPECT_NEAR(body->GetScaleX(), 1.f, 1e-3f);
}

TEST_F(SettingsTest, TheCloseButtonTheBackgroundAndTheBackButtonCloseThePopup) {
    // The three ways out must end alike, with no popup and the menu still current. The back button
    // must also report that the press was taken.
    for (const char* how : {"close", "background", "back"}) {
        SCOPED_TRACE(how);
        Restart();
        OpenSettings();
        if (std::string_view(how) == "back")
            EXPECT_TRUE(BackButton::Press());
        else if (std::string_view(how) == "close")
            Tap("settings/foreground/close");
        else
            TapNearTheBottom("settings/background");
        Step(0.5f);
        EXPECT_EQ(popup(), "null");
        EXPECT_EQ(screen(), "Menu");
        EXPECT_FALSE(Active("settings"));
    }
}

TEST_F(SettingsTest, TheBackButtonGoesToTheNewestScreenThatTakesItBeforeThePopup) {
    EnterMenu();
    EXPECT_FALSE(BackButton::Press()) << "nothing to go back from";
    OpenSettings();
    Strings asked;
    // Handlers are asked from the newest back until one returns true. On the first press the
    // newest takes it, so the other is not asked. Once that one is unregistered, the older handler
    // is asked, returns false, and the press goes on to close the popup.
    const BackButton::Token declines = BackButton::Register([&] {
        asked.emplace_back("declines");
        return false;
    });
    const BackButton::Token takes = BackButton::Register([&] {
        asked.emplace_back("takes");
        return true;
    });
    EXPECT_TRUE(BackButton::Press());
    EXPECT_EQ(asked, (Strings{"takes"}));
    EXPECT_EQ(popup(), "Settings") << "the screen's answer stands instead of the popup's close";
    BackButton::Unregister(takes);
    asked.clear();
    EXPECT_TRUE(BackButton::Press());
    EXPECT_EQ(asked, (Strings{"declines"}));
    Step(0.5f);
    EXPECT_EQ(popup(), "null");
    // The handler refers to a local list, so it must be unregistered before the test returns.
    BackButton::Unregister(declines);
}

// ---- The rate screen ------------------------------------------------------------------------

class RateTest : public SettingsTest {
  protected:
    // The menu is entered first because it is the screen that comes back when the rate screen
    // hides. The screen's name must change within the call, before any further frame is stepped.
    void ShowRate() {
        EnterMenu();
        Tavrin::Publisher::EnableAggressivePromotion();
        ASSERT_EQ(screen(), "Rate");
    }
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (int i = 0; i < 5; ++i)
            lit.push_back(
                Find("rate/foreground/stars/star" + std::to_string(i))->GetComponent<RateStar>()->lit());
        return lit;
    }
    // The star's visible face.
    std::string StarPath(int rank) const {
        // Exactly one path is returned, with buttonDisable as the fallback. Work it out right
        // before the tap, since a star's face can change as the stars light up.
        const std::string star = "rate/foreground/stars/star" + std::to_string(rank);
        return Active(star + "/buttonEnable") ? star + "/buttonEnable" : star + "/buttonDisable";
    }
    Tavrin::Application::Screens::Rate& rate() const {
        return *Find("rate")->GetComponent<Tavrin::Application::Screens::Rate>();
    }
};

TEST_F(RateTest, TheChosenStarsSetTheRatingAndOnlyAGoodOneOpensTheStore) {
    struct Case {
        const char* what;
        int press;      // rank, or -1 for none
        float pressAt;  // seconds after the promotion
        std::vector<bool> lit;
        int rating;
        int store;
    };
    const std::vector<bool> four{true, true, true, true, false};
    // A press on rank r lights r + 1 stars and gives that rating: rank 2 gives 3 and no store,
    // rank 4 gives 5 and the store. The untouched default of 4 opens the store too, so the
    // boundary lies between 3 and 4.
    const Case cases[] = {
        {"untouched", -1, 0.f, four, 4, 1},
        {"third star", 2, 1.f, {true, true, true, false, false}, 3, 0},
        {"fifth star", 4, 1.f, {true, true, true, true, true}, 5, 1},
        // Shown at 0.2 s, while the fourth star still waits for its light-up at 0.3 s: it must not
        // light afterwards.
        {"second star early", 1, 0.22f, {true, true, false, false, false}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ShowRate();
        if (c.press >= 0) {
            Step(c.pressAt);
            Tap(StarPath(c.press));
        }
        // This runs well past the 0.3 s light-up, so a star that lit late would show in the list.
        Step(2.5f);
        EXPECT_EQ(Lit(), c.lit);
        EXPECT_EQ(rate().rateLevel, c.rating);
        Tap("rate/foreground/buttonRate");
        EXPECT_EQ(storeOpened, 0) << "not before the screen has hidden";
        Step(0.5f);
        EXPECT_EQ(storeOpened, c.store);
        EXPECT_EQ(screen(), "Menu") << "the screen before it comes back";
        EXPECT_FALSE(Active("rate"));
    }
}

TEST_F(RateTest, TheCloseButtonComesTwoSecondsAfterTheShowAndClosesWithoutTheStore) {
    ShowRate();
    Step(0.2f);  // shown
    EXPECT_FALSE(Tappable("rate/foreground/buttonClose"));
    // This reaches 2.0 s after the promotion but only 1.8 s after the show, so the button must
    // still be out of reach. The next 0.4 s brings it to 2.2 s after the show.
    Step(1.8f);
    EXPECT_FALSE(Tappable("rate/foreground/buttonClose"));
    Step(0.4f);
    ASSERT_TRUE(Tappable("rate/foreground/buttonClose"));
    Tap("rate/foreground/buttonClose");
    Step(0.5f);
    EXPECT_EQ(storeOpened, 0);
    EXPECT_EQ(screen(), "Menu");
}

TEST_F(RateTest, EveryOpeningStartsOverAtFourStars) {
    ShowRate();
    Step(1.f);
    // The fifth star makes the first round differ from the default, so a choice carried over would
    // show up in the second.
    Tap(StarPath(4));
    Step(0.5f);
    Tap("rate/foreground/buttonRate");
    Step(0.5f);
    ASSERT_EQ(storeOpened, 1);
    // The promotion is called directly, as the hide has already brought the menu back.
    Tavrin::Publisher::EnableAggressivePromotion();
    Step(1.f);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(rate().rateLevel, 4);
}

TEST_F(RateTest, TheSquarePromoShowsWithTheRateScreenAndGoesWithIt) {
    // Ads are enabled before the screen opens, so they are already on when it asks for the square.
    Tavrin::Ad::Enable();
    ShowRate();
    Step(0.5f);
    EXPECT_EQ(squareShown, (std::vector<std::array<float, 2>>{{180.f, 285.f}}));
    EXPECT_EQ(squareHidden, 0);
    Tap("rate/foreground/buttonRate");
    Step(0.5f);
    // One closing counts as two hide calls, so the square's hide has to tolerate being called
    // again.
    EXPECT_EQ(squareHidden, 2) << "at the start and at the end of its hide";
}

}  // namespace
