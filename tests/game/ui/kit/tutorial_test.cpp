/*
 * Plays the shipped hint panels over a race and checks when they fade in, what sends them away and
 * what they say. A test builds a panel, raises the start-up events, and then moves the game on by
 * screen changes, race events and touches while Run steps the time. Visibility is read from two
 * places: isCreated tells whether the panel is shown at all, and the alpha of its canvas group
 * whether the hint has faded in. The waits straddle a delay and its fade, so their exact lengths
 * matter. The last tests cover the panels' event subscriptions and a caption shown before the
 * first reset has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/text.h"
#include "framework/templates/component_types.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/racers/control.h"
#include "game/ui/kit/tutorial.h"
#include "game/ui/panels/hud/power.h"
#include "game/ui/panels/hud/registration.h"
#include "kit_panel_fixture.h"

namespace {

using namespace tavrin::test;
namespace Panels = Tavrin::Application::Panels;
using Tavrin::Application::Entities::Control;
using Tavrin::Application::Entities::TutorialText;
using Tavrin::Application::Settings::CharacterControlType;

constexpr glm::vec2 kTouch{540.f, 900.f};  // anywhere on the race's input surface

// The shipped hint panels over a race, with the race's input surface under the canvas first, so a
// touch has to pass through the hints to reach it.
class TutorialTest : public KitPanelFixture {
  protected:
    void SetUp() override {
        KitPanelFixture::SetUp();
        // The registry outlives a single test, so the type is registered only if an earlier test
        // has not done so.
        if (!Tavrin::Templates::ComponentTypes::Find("Tavrin.Application.Entities.Control"))
            Tavrin::Templates::ComponentTypes::Register<Control, Tavrin::Entities::Button>(
                "Tavrin.Application.Entities.Control");
        Control::Instantiate(canvas->AddComponent<Tavrin::Entities::Node>());
    }
    template <class T>
    T& Hint(const char* name) {
        // Raises the start-up events once the panel exists. A test that needs further panels adds
        // them with Panel, so the events are raised once a test.
        T& panel = Panel<T>(name);
        StartApplication();
        return panel;
    }
    // Runs no frames of its own, so a caller's first Run counts from the moment the panel shows.
    // The tutorial flag is written before Reset, as the race is set up from it.
    void GliderRace(bool tutorialLevel = false) {
        settings().isTutorialEnabled = tutorialLevel;
        Reset();
        StartRace();
        machine.ChangeScreen("Game");
        Game::Events::PlayerMechanicTransitionStarted.Call();
    }
    static float Alpha(Tavrin::Panels::Panel& panel) {
        return panel.object().GetComponent<engine::ui::CanvasGroup>()->alpha;
    }
};

// A press or a release at a time after the panel shows.
struct Touch {
    float at;
    bool down;
};
// Whether the hint is up (fully faded in) or gone (faded out) at a time.
struct Look {
    float at;
    bool visible;
};
struct IdleCase {
    const char* name;
    bool heldAtShow;  // the player is already holding the screen when the panel shows
    // Both lists must be in rising order of time, since the test only ever looks at their front
    // entries.
    std::vector<Touch> touches;
    std::vector<Look> looks;
};

class IdleHint : public TutorialTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleHint, ShowsAfterFourSecondsWithoutATouchAndGoesAtTheNextOne) {
    const IdleCase& c = GetParam();
    auto& hint = Hint<Panels::TutorialGame>("tutorial.game");
    // Pressed before the race starts, so the panel finds the touch already down and sees no new
    // press.
    if (c.heldAtShow) Press(kTouch);
    GliderRace();
    ASSERT_TRUE(hint.isCreated());
    std::vector<Touch> touches = c.touches;
    std::vector<Look> looks = c.looks;
    float clock = 0.f;
    // Merges the two lists into one timeline and runs up to whichever entry is next. The looks end
    // the loop, so a touch later than the last look would never be played.
    while (!looks.empty()) {
        // With no touches left, 1e9 stands in for a time that never comes first.
        const float next = std::min(touches.empty() ? 1e9f : touches.front().at, looks.front().at);
        Run(next - clock);
        clock = next;
        // A touch wins a tie with a look: it is played first, and the look follows after a Run of
        // no frames. The margin absorbs rounding in the times.
        if (!touches.empty() && touches.front().at <= clock + 1e-4f) {
            (touches.front().down ? Press : Release)(kTouch);
            touches.erase(touches.begin());
            continue;
        }
        const Look look = looks.front();
        looks.erase(looks.begin());
        EXPECT_NEAR(Alpha(hint), look.visible ? 1.f : 0.f, 1e-3f) << "at " << look.at << " s";
    }
}

// The looks sit on either side of the four seconds and the fade. In TouchAndRelease the last
// release is at 3.5 s, so the hint is due at 7.5: still gone at 7.4, full at 7.75. In the held
// case the release at 2 s makes it due at 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdleHint,
    ::testing::Values(
        IdleCase{"Untouched", false, {}, {{3.9f, false}, {4.25f, true}, {9.f, true}}},
        // Each release starts the four seconds again.
        IdleCase{"TouchAndRelease",
                 false,
                 {{1.f, true}, {1.05f, false}, {3.f, true}, {3.5f, false}},
                 {{4.2f, false}, {7.4f, false}, {7.75f, true}}},
        IdleCase{"GoneAtTheNextTouch", false, {{6.f, true}}, {{5.f, true}, {6.25f, false}, {12.f, false}}},
        IdleCase{"HeldWhenShownWaitsForTheRelease", true, {{2.f, false}}, {{5.f, false}, {6.25f, true}}}),
    [](const ::testing::TestParamInfo<IdleCase>& c) { return std::string(c.param.name); });

TEST_F(TutorialTest, TheJetpackStageHidesTheIdleHintAndShowsItASecondLater) {
    auto& hint = Hint<Panels::TutorialGame>("tutorial.game");
    GliderRace();
    // Past the four idle seconds and the fade, so there is a visible hint for the stage to hide.
    Run(4.5f);
    ASSERT_NEAR(Alpha(hint), 1.f, 1e-3f);
    machine.ChangeScreen("Jetpack");
    EXPECT_EQ(Alpha(hint), 0.f) << "hidden at once";
    Run(0.9f);
    EXPECT_EQ(Alpha(hint), 0.f);
    // Now 1.3 s into the stage: the second of waiting plus time for the fade.
    Run(0.4f);
    EXPECT_NEAR(Alpha(hint), 1.f, 1e-3f);
}

// A screen rectangle (min x, min y, max x, max y) of a UI object, in canvas units.
glm::vec4 ScreenRect(const engine::SceneObject& object) {
    // Corners 0 and 2 are opposite ends of a diagonal, and min and max keep the order right if the
    // object is mirrored. On a slanted object these two do not bound it, which is why the needle
    // is set upright before it is measured.
    glm::vec3 corners[4];
    object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
    return {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
            std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y)};
}
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    // Strict comparisons, so rectangles that merely share an edge do not overlap: one ending at x
    // 10 and one starting at 10 give false.
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// Over the power bar the race's hint would tell the wrong thing in the wrong place: the hint of
// the jetpack stage has its own hand, under the bar and clear of the needle upright, and its own
// caption, and the tap on the bar puts it away for the rest of the stage. The next race has the
// race's hint back.
TEST_F(TutorialTest, TheJetpackStageHintPointsAtThePowerBarWithoutHidingItsNeedle) {
    Game::Panels::RegisterHudTypes();
    auto& bar = Panel<Panels::Power>("power");
    auto& hint = Hint<Panels::TutorialGame>("tutorial.game");
    engine::SceneObject* raceCaption = hint.object().FindChild("caption");
    engine::SceneObject* jetpackCaption = hint.object().FindChild("caption.jetpack");
    ASSERT_NE(raceCaption, nullptr);
    ASSERT_NE(jetpackCaption, nullptr);
    GliderRace();
    // A few frames are enough here: the hand and caption are chosen when the panel shows, long
    // before it fades in.
    Run(0.1f);
    EXPECT_EQ(hint.hand->object().name(), "hand");
    EXPECT_TRUE(raceCaption->activeSelf());
    EXPECT_FALSE(jetpackCaption->activeSelf());

    machine.ChangeScreen("Jetpack");
    bar.Show();
    Run(1.3f);
    ASSERT_NEAR(Alpha(hint), 1.f, 1e-3f);
    EXPECT_EQ(hint.hand->object().name(), "hand.jetpack");
    EXPECT_FALSE(hint.object().FindChild("hand")->activeSelf());
    EXPECT_FALSE(raceCaption->activeSelf());
    ASSERT_TRUE(jetpackCaption->activeInHierarchy());
    EXPECT_EQ(jetpackCaption->FindChild("text")->GetComponent<Tavrin::Entities::Text>()->GetValue(),
              "TAP IN THE GREEN");
    // The needle is set upright and measured once. The loop compares the moving hand with that
    // stored rectangle, whatever the needle does in the meantime.
    bar.action->SetLocalRotationZ(0.f);
    const glm::vec4 needle = ScreenRect(bar.action->object());
    const glm::vec4 barRect = ScreenRect(bar.background->object());
    for (int i = 0; i < 40; ++i) {  // a whole bob
        Run(0.01f);
        EXPECT_FALSE(Overlap(ScreenRect(hint.hand->object()), needle)) << "the upright needle shows";
    }
    EXPECT_FALSE(Overlap(ScreenRect(*jetpackCaption), barRect));
    // The hand's top edge may reach at most 25 units above the bar's lower edge: with that edge at
    // 400, the top has to stay below 425.
    EXPECT_LT(ScreenRect(hint.hand->object()).w, barRect.y + 25.f) << "under the bar";

    Game::Events::PowerBarSet.Call();
    Run(0.3f);
    EXPECT_EQ(Alpha(hint), 0.f) << "the bar took the tap";
    // A touch and release would restart an idle wait. The 2 s that follow are longer than the
    // stage's one-second wait, so a hint that was still armed would be back by then.
    Press(kTouch);
    Release(kTouch);
    Run(2.f);
    EXPECT_EQ(Alpha(hint), 0.f) << "nothing to tap any more";

    // A second race on the same panel: the choice of hand and caption and the hint's end by the
    // power bar must not carry over.
    GliderRace();
    Run(0.1f);
    EXPECT_EQ(hint.hand->object().name(), "hand");
    EXPECT_TRUE(raceCaption->activeSelf());
    EXPECT_FALSE(jetpackCaption->activeSelf());
    Run(4.5f);
    EXPECT_NEAR(Alpha(hint), 1.f, 1e-3f) << "the race's idle hint works again";
}

TEST_F(TutorialTest, ShowingTheHintAgainDoesNotMakeTheHandBobFarther) {
    auto& hint = Hint<Panels::TutorialGame>("tutorial.game");
    GliderRace();
    // The bob is measured from the hand's stored start, not from where it happens to be when a
    // round begins.
    const float start = hint.handStartPosition.y;
    float lowest = 1e9f, highest = -1e9f;
    for (int round = 0; round < 3; ++round) {
        Run(4.3f);  // shown, and cut short mid-bob by the touch
        Press(kTouch);
        Release(kTouch);
        // Samples 3 s after the touch, in steps of 0.05 s. The lowest and highest values are kept
        // across the three rounds, so a drift that builds up from one show to the next is caught.
        for (int i = 0; i < 60; ++i) {
            Run(0.05f);
            lowest = std::min(lowest, hint.hand->GetLocalPositionY());
            highest = std::max(highest, hint.hand->GetLocalPositionY());
        }
    }
    EXPECT_GE(lowest, start - 1e-3f);
    // The hand moves up from its start by 20 at most. If a show took the cut-short position as its
    // new base, say 12 up, the top would be at 32 and fail here.
    EXPECT_LE(highest, start + 20.f + 1e-3f);
    EXPECT_GT(highest, start + 15.f) << "it does bob";
}

TEST_F(TutorialTest, OnTheTutorialLevelTheStartHintShowsAfterASecondAndIgnoresTouches) {
    auto& start = Hint<Panels::TutorialGameStart>("tutorial.game.start");
    auto& idle = Panel<Panels::TutorialGame>("tutorial.game");
    GliderRace(true);
    ASSERT_TRUE(start.isCreated());
    EXPECT_FALSE(idle.isCreated()) << "the idle hint is not for the tutorial level";
    Run(0.9f);
    EXPECT_EQ(Alpha(start), 0.f);
    Run(0.4f);
    EXPECT_NEAR(Alpha(start), 1.f, 1e-3f);
    // Held for a second and then released, so both halves of a touch get the chance to hide the
    // hint or restart its wait.
    Press(kTouch);
    Run(1.f);
    Release(kTouch);
    Run(1.f);
    EXPECT_NEAR(Alpha(start), 1.f, 1e-3f) << "touches neither hide it nor restart its timer";
}

TEST_F(TutorialTest, TheJetpackHintSwipesFromTheSetPowerToTheLanding) {
    auto& hint = Hint<Panels::TutorialJetpack>("tutorial.jetpack");
    GliderRace(true);
    machine.ChangeScreen("Jetpack");
    EXPECT_FALSE(hint.isCreated()) << "not before the power is set";
    Game::Events::PowerBarSet.Call();
    ASSERT_TRUE(hint.isCreated());
    Run(1.3f);
    ASSERT_NEAR(Alpha(hint), 1.f, 1e-3f);
    // Centre and tolerance together allow the range from kSwipeX - 48 to kSwipeX: the hand is at
    // the right end or has only just left it.
    EXPECT_NEAR(hint.hand->GetLocalPositionX(), Panels::TutorialJetpack::kSwipeX - 24.f, 24.f)
        << "starting its swipe from the right";
    Run(1.5f);
    // By now 2.8 s have passed since the power was set, and the hand is within 30 units of the
    // left end of its swipe.
    EXPECT_NEAR(hint.hand->GetLocalPositionX(), -Panels::TutorialJetpack::kSwipeX, 30.f);
    // The landing ends the hint; the 0.3 s that follow let the panel finish hiding before
    // isCreated is read.
    Game::RacerEvents::PlayerLanded.Call(CharactersManager::GetPlayer());
    Run(0.3f);
    EXPECT_FALSE(hint.isCreated());
}

struct CaptionCase {
    CharacterControlType control;
    const char* shown;
};

class TutorialCaption : public TutorialTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(TutorialCaption, NamesTheControlOnlyWhenTheGameIsSteeredByHolding) {
    // Set before the panel is built and the race reset, so the caption has the control type when
    // it is filled in.
    settings().controlType = GetParam().control;
    auto& hint = Hint<Panels::TutorialGame>("tutorial.game");
    GliderRace();
    ASSERT_TRUE(hint.isCreated());
    auto* caption = hint.object().FindChild("caption/text")->GetComponent<TutorialText>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetValue(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Controls, TutorialCaption,
                         ::testing::Values(CaptionCase{CharacterControlType::Hold2Fly, "HOLD TO FLY"},
                                           CaptionCase{CharacterControlType::Drag2ChangeDirection, ""},
                                           CaptionCase{CharacterControlType::Drag2ChangeHeight, ""}));

TEST_F(TutorialTest, TheMenuHintShowsOnlyForALevelThatStartsOnTheGlider) {
    auto& hint = Hint<Panels::TutorialMenu>("tutorial.menu");
    // The same panel goes through both levels, so the second round also shows that nothing of the
    // first keeps it up.
    for (const auto& [start, shown] :
         {std::pair{CharacterVehicleType::Glider, true}, std::pair{CharacterVehicleType::Parachute, false}}) {
        SCOPED_TRACE(shown);
        UseLevel(800.f, start);
        Reset();
        machine.ChangeScreen("Menu");
        Game::Events::PlayerMechanicTransitionStarted.Call();
        Run(0.3f);
        EXPECT_EQ(hint.isCreated(), shown);
        if (shown) {
            EXPECT_NEAR(Alpha(hint), 1.f, 1e-3f) << "the menu hint fades straight in";
        }
        // Leaves the menu, so that the next round's change to "Menu" enters it anew, and gives the
        // panel time to hide.
        machine.ChangeScreen("Game");
        Run(0.3f);
    }
}

TEST_F(TutorialTest, AHintPanelThatGoesWithItsSceneLeavesTheRaceEvents) {
    // The race events outlive every scene: a hint left in one would be called once it is gone.
    const std::vector<Tavrin::IEvent*> events = {
        &Game::Events::PointerDown, &Game::Events::PointerUp, &Game::Events::PlayerMechanicTransitionStarted,
        &Game::Events::PowerBarSet, &Game::RacerEvents::PlayerLanded};
    // Takes the subscriber counts in the order of events, so two snapshots can be compared as a
    // whole.
    const auto counts = [&] {
        std::vector<std::size_t> n;
        for (const Tavrin::IEvent* event : events) n.push_back(event->subscriberCount());
        return n;
    };
    const std::vector<Tavrin::Panels::Panel*> hints = {&Panel<Panels::TutorialMenu>("tutorial.menu"),
                                                       &Panel<Panels::TutorialGame>("tutorial.game"),
                                                       &Panel<Panels::TutorialJetpack>("tutorial.jetpack")};
    StartApplication();
    for (Tavrin::Panels::Panel* hint : hints) {
        // Copied, because the name is still needed for the message after the panel is destroyed.
        const std::string name(hint->GetName());
        // Takes this hint out of the events for a moment to learn the counts without it. The hints
        // not yet destroyed stay in them, so each round has its own baseline.
        hint->Unsubscribe();
        const std::vector<std::size_t> without = counts();
        hint->Subscribe();
        // Guards the check below: a hint that subscribed to nothing would pass it without proving
        // anything.
        EXPECT_NE(counts(), without) << name << " listens to the race";
        // Destroyed while subscribed and with no Unsubscribe from the test, so the panel has to
        // leave the events by itself.
        engine::SceneObject::DestroyImmediate(&hint->object());
        EXPECT_EQ(counts(), without) << name;
    }
}

}  // namespace

TEST_F(TutorialTest, AMenuCaptionShownBeforeTheFirstResetEndsNamesTheControlAtItsEnd) {
    // The start-up's reset enters the menu before the game counts as reset.
    settings().controlType = CharacterControlType::Hold2Fly;
    auto& hint = Hint<Panels::TutorialMenu>("tutorial.menu");
    UseLevel(800.f, Tavrin::Application::Settings::CharacterVehicleType::Glider);
    // Reset is not called before this, so the panel shows with the game not yet counted as reset,
    // and its caption stays empty.
    machine.ChangeScreen("Menu");
    Game::Events::PlayerMechanicTransitionStarted.Call();
    Run(0.3f);
    ASSERT_TRUE(hint.isCreated());
    auto* caption = hint.object().FindChild("caption/text")->GetComponent<TutorialText>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetValue(), "") << "too early to read the settings";
    // Raised by hand while the panel is already up: the caption has to fill in on this event,
    // without a second show.
    Tavrin::Events::PostReset.Call();
    EXPECT_EQ(caption->GetValue(), "HOLD TO FLY") << "no empty bubble under the hand";
}
