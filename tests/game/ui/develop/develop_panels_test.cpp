/*
 * Checks that the testers' tools stay hidden and inert while develop mode is locked, and that they
 * work once it is unlocked. Open sets the mode and the saved level, builds the panels and enters
 * the menu; the tests then tap buttons or call the panels' handlers directly. Effects are read
 * from the stored level, the coin balance, the count of resets and the list of caught alerts.
 */
#include "game/ui/develop/develop_panels.h"

#include <string>
#include <vector>

#include "framework/services/develop.h"
#include "framework/services/dialogs.h"
#include "game/ui/upgrades/upgrades_fixture.h"
#include "game/world/managers/levels_manager.h"

namespace {

using Tavrin::Develop;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::LevelsManager;
using Tavrin::Managers::StorageManager;

constexpr const char* kPrevious = "develop.level/previous/background/buttonPrevious";
constexpr const char* kNext = "develop.level/next/background/buttonNext";

// The testers' panels on the menu beside the coin counter, with develop mode as each case sets
// it, and the alerts they raise caught.
class DevelopPanelsTest : public tavrin::test::MenuTemplatesScene {
  protected:
    void SetUp() override {
        MenuTemplatesScene::SetUp();
        alerts.clear();
        // Emptied before the recorder is appended, so that alerts reach this handler and no other.
        Tavrin::Alert::slots() = {};
        Tavrin::Alert::slots().show.Append([this](const std::string& title, const std::string& message) {
            alerts.push_back({title, message});
        });
    }
    void TearDown() override {
        // The handler captures this fixture and the slots outlive it, so they are emptied before
        // the fixture is destroyed.
        Tavrin::Alert::slots() = {};
        MenuTemplatesScene::TearDown();
    }
    // Develop mode unlocked and stored on, or the shipped lock with "on" stored all the same.
    void Open(bool developOn, int atLevel = 3) {
        // "Enabled" is stored in both cases, so the lock alone decides whether the tools appear.
        // Mode and level are set before Build, so the panels find them in place from their first
        // start.
        Develop::SetUnlocked(developOn);
        Develop::SetState(Develop::State::Enabled);
        level = atLevel;
        StorageManager::SetInt(LevelsManager::levelStorageKey, atLevel);
        Build({"menu.currency", "develop.level", "develop.settings", "develop.remote"});
        EnterMenu();
    }
    // Falls back to 0, which none of the tests expects as a level, so a missing key cannot pass
    // for a saved one.
    int SavedLevel() const { return StorageManager::GetInt(LevelsManager::levelStorageKey, 0); }

    struct Alerted {
        std::string title, message;
        bool operator==(const Alerted&) const = default;
    };
    std::vector<Alerted> alerts;
};

TEST_F(DevelopPanelsTest, InANormalRunTheToolsAreHiddenAndNothingReachesThem) {
    Open(false);
    for (const char* button : {kPrevious, kNext, "develop.remote/buttonInfo", "currency/buttonDebug"})
        EXPECT_FALSE(Tappable(button)) << button;
    EXPECT_FALSE(Shown("develop.settings"));
    EXPECT_FALSE(Shown("develop.remote"));
    // What once showed the tools: the switch toggled by hand, and the event itself.
    Develop::ToggleState();
    Tavrin::Events::DevelopEnabled.Call();
    // Longer than the 0.45 seconds the step buttons need to pop in, so a button that had started
    // to appear would be tappable by now.
    Step(0.5f);
    for (const char* button : {kPrevious, kNext, "currency/buttonDebug"})
        EXPECT_FALSE(Tappable(button)) << button;
    EXPECT_FALSE(Shown("develop.settings"));
    // Presses that reach the panels anyway change nothing.
    auto* steps = Find("develop.level")->GetComponent<Tavrin::Application::Panels::LevelDebug>();
    steps->OnNextButtonPressed();
    steps->OnPreviousButtonPressed();
    Find("currency")->GetComponent<Tavrin::Application::Panels::Currency>()->OnDebugButtonPressed();
    Find("develop.remote")->GetComponent<Tavrin::Application::Panels::Remote>()->OnInfoButtonPressed();
    EXPECT_EQ(SavedLevel(), 3);
    // Next followed by Previous would bring the level back to 3 even if both had worked, so the
    // reset count is what shows that neither ran.
    EXPECT_EQ(preResets, 0) << "no reset for a level step";
    EXPECT_EQ(CurrencyManager::Get(), 0);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(DevelopPanelsTest, InDevelopModeTheLevelStepsMoveTheSavedLevelAndReset) {
    struct Case {
        const char* button;
        int from, to;
    };
    const Case cases[] = {{kNext, 3, 4}, {kPrevious, 3, 2}, {kPrevious, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " from " << c.from);
        // Each row starts afresh, since the reset count below is expected to be 1 per row and not
        // a running total.
        Restart();
        Open(true, c.from);
        ASSERT_TRUE(Tappable(c.button));
        Tap(c.button);
        EXPECT_EQ(SavedLevel(), c.to);
        EXPECT_EQ(preResets, 1);
    }
}

// Level 1 is the lowest, so the button back is switched off as a whole, while the one forward
// still works.
TEST_F(DevelopPanelsTest, AtLevelOneThereIsNoPreviousStep) {
    Open(true, 1);
    EXPECT_FALSE(Active(kPrevious));
    EXPECT_TRUE(Tappable(kNext));
}

TEST_F(DevelopPanelsTest, TheStepsPopInBesideTheLevelAndGoWithDevelopMode) {
    Open(false);
    Develop::SetUnlocked(true);
    Develop::Enable();
    auto* holder = Find("develop.level/next/background")->GetComponent<Tavrin::Entities::Node>();
    // Read before any Step, so these are the values the pop-in starts from: moved aside and at
    // half size. After 0.45 seconds the holder is at full size and at x 0.
    EXPECT_FLOAT_EQ(holder->GetLocalPositionX(), Tavrin::Application::Panels::LevelDebug::kButtonStartX);
    EXPECT_FLOAT_EQ(holder->GetScaleX(), 0.5f);
    Step(0.45f);
    EXPECT_FLOAT_EQ(holder->GetScaleX(), 1.f);
    EXPECT_NEAR(holder->GetLocalPositionX(), 0.f, 1e-3f);
    EXPECT_TRUE(Tappable(kNext));
    EXPECT_TRUE(Shown("develop.settings"));
    Develop::Disable();
    Step(0.3f);
    EXPECT_FALSE(Active(kNext));
    EXPECT_FALSE(Shown("develop.settings")) << "leaving develop mode hides the build panel";
}

TEST_F(DevelopPanelsTest, TheCoinButtonAddsThreeHundredInDevelopMode) {
    Open(true);
    ASSERT_TRUE(Tappable("currency/buttonDebug"));
    Tap("currency/buttonDebug");
    EXPECT_EQ(CurrencyManager::Get(), 300);
}

TEST_F(DevelopPanelsTest, TheRemoteViewerShowsWhatCameOrThatNothingDid) {
    Open(true);
    ASSERT_TRUE(Shown("develop.remote")) << "visible from its first start in develop mode";
    Tap("develop.remote/buttonInfo");
    // Asserted, not just expected, because the next line indexes the list and would read past its
    // end if no alert had come.
    ASSERT_EQ(alerts.size(), 1u);
    // Until parameters arrive, the alert repeats the text of the panel's own failure label, so
    // rewording that label does not break the test.
    EXPECT_EQ(alerts[0], (Alerted{"Remote Parameters", TextOf("develop.remote/textReceivedFailed")}));
    const std::string json = R"({"version": "7.2", "rateLevel": 4})";
    Tavrin::Events::RemoteParametersReceived.Call(json);
    EXPECT_FALSE(Active("develop.remote/textReceivedFailed"));
    EXPECT_TRUE(Active("develop.remote/textReceivedSucceed"));
    EXPECT_EQ(TextOf("develop.remote/textVersion"), "v7.2");
    Tap("develop.remote/buttonInfo");
    ASSERT_EQ(alerts.size(), 2u);
    // Once they have arrived, the alert carries the JSON exactly as received, while the version
    // label shows its "version" value with a "v" in front.
    EXPECT_EQ(alerts[1], (Alerted{"Remote Parameters", json}));
}

}  // namespace
