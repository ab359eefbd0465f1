/*
 * Checks the curtain that covers the screen before a reset: a request with a delay shows it, it
 * closes 0.2 s after the delay, and the reset runs 0.2 s after that. Requests go through the
 * game's event, time through Step, and preResets counts the resets that ran.
 */
#include "game/ui/panels/reset/reset.h"

#include <string>

#include "game/events.h"
#include "game/ui/controllers/flow_scene.h"

namespace {

class ResetCurtainTest : public tavrin::test::FlowScene {
  protected:
    bool CurtainShown() const { return Find("reset")->activeSelf(); }
    float CurtainFade() const {
        return Find("reset/background")->GetComponent<Tavrin::Entities::Node>()->GetFade();
    }
};

TEST_F(ResetCurtainTest, TheResetRunsOnceTheScreenHasBeenCoveredAfterTheDelay) {
    struct Case {
        float delay;
        float resetAt;
    };
    for (const Case& c : {Case{0.f, 0.4f}, Case{1.f, 1.4f}, Case{0.5f, 0.9f}}) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        Restart();
        Tavrin::Application::Events::RequestCustomReset(c.delay);
        EXPECT_TRUE(CurtainShown());
        Step(c.delay);
        EXPECT_LT(CurtainFade(), 0.05f) << "the curtain waits the delay";
        Step(0.2f);
        EXPECT_GT(CurtainFade(), 0.99f) << "closed 0.2 s after the delay";
        // Stops 0.03 s short of the reset: with a delay of 1 s this step is 0.17 s and ends at
        // 1.37 s, and the next ends at 1.42 s, past 1.4 s.
        Step(c.resetAt - c.delay - 0.2f - 0.03f);
        EXPECT_EQ(preResets, 0);
        Step(0.05f);
        EXPECT_EQ(preResets, 1);
        EXPECT_FALSE(CurtainShown()) << "the reset hides it with everything else";
        Step(2.f);
        EXPECT_EQ(preResets, 1);
    }
}

TEST_F(ResetCurtainTest, OnlyTheRequestMovesTheCurtain) {
    machine().ChangeScreen("Menu");
    machine().ChangeScreen("Finish");
    Step(0.5f);
    EXPECT_FALSE(CurtainShown()) << "screen changes never show it";

    Tavrin::Application::Events::RequestCustomReset(1.f);
    Step(0.5f);
    machine().ChangeScreen("Menu");
    // A second request while it is up keeps the first one's time.
    Tavrin::Application::Events::RequestCustomReset(0.f);
    Step(0.1f);
    EXPECT_TRUE(CurtainShown()) << "nor do they hide it";
    // This makes 1.35 s since the first request, just before its reset at 1.4 s; the second
    // request alone would have reset at 0.9 s.
    Step(0.75f);
    EXPECT_EQ(preResets, 0);
    Step(0.1f);
    EXPECT_EQ(preResets, 1);
}

TEST_F(ResetCurtainTest, TheResetButtonNeverShowsOutsideDevelopMode) {
    machine().ChangeScreen("Menu");
    Step(0.5f);
    Tavrin::Application::Events::KeysPanelStartShowing.Call();
    Step(2.f);
    EXPECT_FALSE(Find("reset_button")->activeSelf());
}

}  // namespace
