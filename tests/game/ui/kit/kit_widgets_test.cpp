/*
 * Checks how a shake and a state pop move a widget over time, and that cutting into either one
 * leaves the widget as it should be. The tests build bare nodes on a UI fixture, start an effect,
 * step the clock with Advance and read back positions, scales, alphas and active flags. The
 * interrupted shakes share one test body and differ only in the action that cuts in. The state pop
 * tests start from three containers added in SetUp and address them by index.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/canvas_group.h"
#include "framework/entities/node.h"
#include "framework/ui_fixture.h"
#include "game/ui/kit/shake.h"
#include "game/ui/kit/state_pop.h"

namespace {

using Tavrin::Application::Kit::Shake;
using Tavrin::Application::Kit::StatePop;
using Tavrin::Entities::Node;

class KitWidgetsTest : public tavrin::test::UiTest {
  public:
    // Public and static because the case lambdas, which belong to no fixture, step the clock in
    // the middle of their act.
    static void Run(float seconds) { Advance(seconds); }

  protected:
    // The element is placed 50 further on both axes, and its node then reads back plain at: {100,
    // 40} goes in as {150, 90}, and the shake tests find it at rest at (100, 40, 0).
    Node& Widget(const char* name, glm::vec2 at, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = Element(name, at + glm::vec2(50.f), parent);
        return o.AddComponent<Node>();
    }
    Node& Container(const char* name, engine::SceneObject& parent) {
        Node& c = Widget(name, {0, 0}, &parent);
        c.object().AddComponent<engine::ui::CanvasGroup>();
        return c;
    }
};

// What cuts into a running shake, 0.15 s in (between its second and third move).
struct Interruption {
    const char* name;
    std::function<void(Node&, Shake&)> act;
};

class ShakeInterrupted : public KitWidgetsTest, public ::testing::WithParamInterface<Interruption> {};

TEST_F(KitWidgetsTest, AShakeSwingsBothWaysAndEndsAtRest) {
    Node& button = Widget("button", {100, 40});
    Shake shake;
    shake.Play(button);
    // At each move's end: the running sum of +15, -30, +25, -20, +15, -5.
    const float expected[] = {115, 85, 110, 90, 105, 100};
    for (float x : expected) {
        Advance(Shake::kMoveTime);
        EXPECT_NEAR(button.GetLocalPositionX(), x, 0.5f);
        EXPECT_EQ(button.GetLocalPositionY(), 40.f);
    }
    // A little past the sixth move, so that the end of the sequence has been handled. The rest
    // position must then match exactly, where the single moves are allowed 0.5.
    Advance(0.05f);
    EXPECT_FALSE(shake.IsPlaying());
    EXPECT_EQ(button.GetLocalPosition(), glm::vec3(100, 40, 0));
}

TEST_P(ShakeInterrupted, LeavesTheWidgetAtItsRestPosition) {
    Node& button = Widget("button", {100, 40});
    Shake shake;
    shake.Play(button);
    Advance(0.15f);
    ASSERT_NE(button.GetLocalPositionX(), 100.f) << "the shake is under way";
    GetParam().act(button, shake);
    // Longer than a whole shake, so one that was started anew has run out too. Activate then
    // matters for the case that switched the widget off.
    Advance(1.f);
    button.Activate();
    Advance(0.05f);
    EXPECT_EQ(button.GetLocalPosition(), glm::vec3(100, 40, 0));
    EXPECT_EQ(shake.restPosition(), glm::vec3(100, 40, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShakeInterrupted,
    ::testing::Values(Interruption{"Deactivated", [](Node& n, Shake&) { n.Deactivate(); }},
                      Interruption{"TweensStopped", [](Node& n, Shake&) { n.StopTweens(); }},
                      Interruption{"Stopped", [](Node&, Shake& s) { s.Stop(); }},
                      // A second press mid-shake: the new one starts from rest, not from the offset.
                      Interruption{"ShakenAgain", [](Node& n, Shake& s) { s.Play(n); }},
                      Interruption{"ShakenThreeTimes",
                                   [](Node& n, Shake& s) {
                                       s.Play(n);
                                       KitWidgetsTest::Run(0.07f);
                                       s.Play(n);
                                   }}),
    [](const ::testing::TestParamInfo<Interruption>& c) { return std::string(c.param.name); });

class StatePopTest : public KitWidgetsTest {
  protected:
    void SetUp() override {
        KitWidgetsTest::SetUp();
        Node& widget = Widget("widget", {0, 0});
        // The order of adding sets the index: ready is 0, waiting 1 and locked 2, which is also
        // their place in the string from Up.
        for (const char* name : {"ready", "waiting", "locked"}) pop.Add(Container(name, widget.object()));
    }
    // Which containers are up, one letter a state.
    std::string Up() const {
        std::string up;
        for (int i = 0; i < pop.count(); ++i) up += pop.container(i)->object().activeSelf() ? "1" : "0";
        return up;
    }
    float Alpha(int state) const {
        return pop.container(state)->object().GetComponent<engine::ui::CanvasGroup>()->alpha;
    }
    StatePop pop;
};

TEST_F(StatePopTest, ShowingAStatePopsItsContainerInAndPutsTheOthersAway) {
    pop.Show(0, false);
    EXPECT_EQ(Up(), "100");
    EXPECT_EQ(pop.container(0)->GetScaleX(), 1.f) << "without animation at rest at once";

    pop.Show(2);
    EXPECT_EQ(Up(), "001");
    EXPECT_EQ(pop.current(), 2);
    Advance(0.01f);
    EXPECT_LT(pop.container(2)->GetScaleX(), 0.92f) << "pops from 0.9";
    Advance(0.2f);
    EXPECT_NEAR(pop.container(2)->GetScaleX(), 1.f, 1e-4f);

    pop.HideAll();
    EXPECT_EQ(Up(), "000");
    EXPECT_EQ(pop.current(), -1);
}

TEST_F(StatePopTest, APutAwayCutShortByShowingItsStateAgainLeavesItUp) {
    // A put-away that takes time, unlike in the test above, where the old container is down right
    // after Show. At 0.05 s both containers are up, by 0.15 s the first is down.
    pop.putAway = {0.5f, 0.f, 0.1f};
    pop.popIn = {0.5f, 0.f, 0.1f};
    pop.Show(0, false);
    pop.Show(1);
    Advance(0.05f);
    EXPECT_EQ(Up(), "110") << "the old container shrinks and fades before it goes";
    EXPECT_LT(Alpha(0), 1.f);
    Advance(0.1f);
    EXPECT_EQ(Up(), "010");
    EXPECT_EQ(pop.container(0)->GetScaleX(), 1.f) << "back at rest for its next pop";
    EXPECT_EQ(Alpha(0), 1.f);

    pop.Show(0);
    Advance(0.03f);
    pop.Show(1);  // back before the first put-away ends
    // Well past the time the put-away begun by Show(0) would have needed, so a leftover end of it
    // would show here as "000".
    Advance(0.5f);
    EXPECT_EQ(Up(), "010") << "the cut-short put-away does not hide the state shown again";
    EXPECT_NEAR(pop.container(1)->GetScaleX(), 1.f, 1e-4f);
    EXPECT_NEAR(Alpha(1), 1.f, 1e-4f);
}

}  // namespace
