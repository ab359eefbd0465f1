/*
 * Checks the jetpack's power bar: how the needle's angle becomes a power, when a press counts, and
 * when the power is handed over. The fixture listens to PowerBarSet and notes the power of the
 * shown bar at each call, so powers tells both how often and with what value it was handed over.
 * Tests turn the needle by hand just before a tap, then advance time through the shrink. The
 * tutorial's bar runs through the same fixture with its own rule for presses.
 */
#include "game/ui/panels/hud/power.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/ui/panels/hud/hud_fixture.h"
#include "game/ui/panels/hud/power_reading.h"

namespace {

namespace Game = Tavrin::Application;
using Game::Panels::Power;
using Game::Panels::PowerStart;

// The angle is first brought to a signed one and the power falls evenly to 0 at 40 degrees either
// way: 350 is -10 and gives 1 - 10 / 40 = 0.75, and 380 is 20 and gives 0.5. Past 40 it stays at 0
// and does not go negative.
TEST(PowerReading, ReadsTheNeedleAsASignedAngleAndNeverLeavesZeroToOne) {
    struct Case {
        float degrees;
        float power;
    };
    const std::vector<Case> cases = {
        {0.f, 1.f},   {20.f, 0.5f}, {350.f, 0.75f},  {-10.f, 0.75f},   {340.f, 0.5f},
        {40.f, 0.f},  {320.f, 0.f}, {40.0001f, 0.f}, {319.9999f, 0.f}, {90.f, 0.f},
        {180.f, 0.f}, {270.f, 0.f}, {360.f, 1.f},    {380.f, 0.5f},    {-380.f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Game::Panels::PowerAtAngle(c.degrees), c.power, 1e-4f) << c.degrees;
}

class PowerTest : public tavrin::test::HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        // Reads through shown at the moment of the call, so shown must point at the live bar
        // before a press can be handed over.
        set = Game::Events::PowerBarSet.Add([this] { powers.push_back(shown->GetPower()); });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is taken off the event before the rest is torn
        // down.
        Game::Events::PowerBarSet -= set;
        HudTest::TearDown();
    }
    // The bar shown by the jetpack screen, its scale up.
    Power& Shown(const char* name) {
        shown = &Panel<Power>(name);
        machine.ChangeScreen("Jetpack");
        // Waits out the 1.2 s entry and the bar's growth, plus a margin of 0.05 s, since a press
        // is refused before that.
        Advance(kEnterTime + Power::growTime + 0.05f);
        return *shown;
    }
    // A tap with the needle held at `degrees` (the tween moves it only at the next update).
    void TapAt(float degrees) {
        shown->action->SetLocalRotationZ(degrees);
        Tap(shown->background->object());
    }

    Power* shown = nullptr;
    std::vector<float> powers;
    Tavrin::Handler<> set;
};

TEST_F(PowerTest, APressHandsOverThePowerOfTheStoppedNeedleOnceTheBarHasShrunk) {
    struct Case {
        float degrees;
        float power;
    };
    for (const Case& c : {Case{20.f, 0.5f}, Case{350.f, 0.75f}, Case{40.0001f, 0.f}, Case{0.f, 1.f}}) {
        SCOPED_TRACE(c.degrees);
        powers.clear();
        Power& power = Shown("power");
        ASSERT_TRUE(power.IsPressAvailable());
        TapAt(c.degrees);
        Advance(Power::shrinkTime / 2);
        EXPECT_TRUE(powers.empty()) << "handed over when the shrink is over";
        Tap(power.background->object());  // a second press while the bar shrinks
        Advance(Power::shrinkTime);
        ASSERT_EQ(powers.size(), 1u) << "one press per show";
        EXPECT_NEAR(powers[0], c.power, 1e-4f) << "the needle stopped at the press";
        EXPECT_FALSE(power.isCreated());
        // The bar leaves the screen and is destroyed, so that only the next case's bar answers the
        // next change to the jetpack screen.
        machine.ChangeScreen("Menu");
        Tavrin::Managers::PrefabsManager::DestroyElement(power);
    }
}

TEST_F(PowerTest, APressBeforeTheScaleIsUpIsIgnoredAndTheNeedleSwingsBetweenTheLimits) {
    Power& power = Panel<Power>("power");
    shown = &power;
    machine.ChangeScreen("Jetpack");
    Advance(kEnterTime / 2);
    EXPECT_FALSE(power.IsPressAvailable());
    Tap(power.background->object());
    // This brings the time to the middle of the growth, where the second tap must be ignored too.
    Advance(kEnterTime / 2 + Power::growTime / 2);
    Tap(power.background->object());
    EXPECT_FALSE(power.isHideAnimationRunning()) << "a press during the slow-motion entry is no press";
    // Starting at the opposite ends lets the first reading replace both.
    float least = 1.f, most = 0.f;
    for (int i = 0; i < 400; ++i) {  // past a whole swing
        Advance(0.01f);
        least = std::min(least, power.GetPower());
        most = std::max(most, power.GetPower());
    }
    // A power below 0.02 means less than 0.8 degrees from the 40 degree limit, and one above 0.98
    // less than 0.8 degrees from upright.
    EXPECT_LT(least, 0.02f) << "reaches either limit";
    EXPECT_GT(most, 0.98f) << "passes upright";
    EXPECT_TRUE(power.IsPressAvailable());
    EXPECT_TRUE(powers.empty());
}

TEST_F(PowerTest, LandingHidesTheBarWithoutHandingOverAPower) {
    Power& power = Shown("power");
    Game::RacerEvents::PlayerLanded.Call(nullptr);
    // Long enough for a hand-over after the shrink to show up, so the empty list below means there
    // was none.
    Advance(1.f);
    EXPECT_FALSE(power.isCreated());
    EXPECT_TRUE(powers.empty());
}

TEST_F(PowerTest, EachBarShowsOnlyOnItsLevels) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial);
        // The setting comes before the screen change, at which each bar decides whether to show.
        settings().isTutorialEnabled = tutorial;
        Power& normal = Panel<Power>("power");
        Power& start = Panel<PowerStart>("power.start");
        machine.ChangeScreen("Jetpack");
        EXPECT_EQ(normal.isCreated(), !tutorial);
        EXPECT_EQ(start.isCreated(), tutorial);
        machine.ChangeScreen("Menu");
        Advance(1.f);
        Tavrin::Managers::PrefabsManager::DestroyElement(normal);
        Tavrin::Managers::PrefabsManager::DestroyElement(start);
    }
}

TEST_F(PowerTest, TheTutorialBarTakesAPressOnlyNearUprightAndSpringsItsHintOtherwise) {
    settings().isTutorialEnabled = true;
    auto& start = static_cast<PowerStart&>(Shown("power.start"));
    EXPECT_NEAR(start.hint->GetScaleX(), 1.f, 1e-3f);
    for (const auto& [node, text] :
         {std::pair{start.hint, "TAP IN THE GREEN"}, std::pair{start.press, "PRESS"}})
        EXPECT_EQ(node->object().FindChild("text")->GetComponent<engine::ui::Text>()->text, text);
    auto* scale = start.background->GetComponent<engine::ui::Graphic>();
    // A copy, taken before the tap changes the bar's colour.
    const glm::vec4 colour = scale->color;
    // 1 - 13 / 40 = 0.675 is refused and the -11 below, 1 - 11 / 40 = 0.725, is taken, so the
    // least power accepted lies between the two.
    TapAt(13.f);  // power 0.675
    EXPECT_FALSE(start.isHideAnimationRunning());
    EXPECT_NEAR(start.hint->GetScaleX(), PowerStart::hintPunchScale, 1e-3f) << "the hint springs";
    Advance(PowerStart::hintPunchTime + 0.05f);
    EXPECT_NEAR(start.hint->GetScaleX(), 1.f, 1e-3f);
    EXPECT_EQ(scale->color, colour) << "the pressed look goes back to the bar's own colour";
    TapAt(-11.f);  // power 0.725
    EXPECT_TRUE(start.isHideAnimationRunning());
    Advance(Power::shrinkTime + 0.05f);
    ASSERT_EQ(powers.size(), 1u);
    EXPECT_NEAR(powers[0], 0.725f, 1e-4f);
}

}  // namespace
