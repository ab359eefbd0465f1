/*
 * Checks how the distance fog reacts to the end of a race by reading the global render settings
 * back after each step. Each test sets the scene fog, starts the manager, requests a reset and
 * then raises the finish event or leaves it out. Time moves through the tween clock, so a running
 * fog change advances inside Run.
 */
#include <gtest/gtest.h>

#include "game/events.h"
#include "game/racer_events.h"
#include "game/world/ambience/ambience_fixture.h"

namespace {

using engine::render::RenderSettings;
using Tavrin::Application::Managers::FogManager;

// The scene's fog is 30 .. 300; the finish fog goes to 10 .. 50 over 1 s of real time.
class FogTest : public tavrin::test::AmbienceTest {
  protected:
    void Start(Tuning tuning) {
        Open(tuning);
        StartLevels();
        // The scene distances are in place before the manager starts and the reset runs, so 30 and
        // 300 are the values a later reset is expected to bring back.
        RenderSettings::SetFogStartDistance(30.f);
        RenderSettings::SetFogEndDistance(300.f);
        FogManager::EnsureInitialized();
        Tavrin::Events::RequestReset();
    }
    // Frames of real time while the game runs in slow motion.
    static void Run(float seconds) {
        // The 1e-4 margin stops rounding in t from adding a frame: Run(0.5f) makes five steps,
        // each 0.01 s of game time and 0.1 s of real time.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) engine::tween::Update(0.1f * 0.1f, 0.1f);
    }
    static std::pair<float, float> Fog() {
        return {RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance()};
    }
    static void Finish() { Tavrin::Application::RacerEvents::PlayerFinished.Call(nullptr); }
};

TEST_F(FogTest, TheFinishClosesTheFogInOnRealTimeUntilTheNextReset) {
    Start({});
    Finish();
    Run(0.5f);
    const auto [start, end] = Fog();
    EXPECT_LT(start, 30.f);
    EXPECT_GT(start, 10.f);
    EXPECT_LT(end, 300.f);
    EXPECT_GT(end, 50.f);
    Run(0.6f);
    EXPECT_EQ(Fog(), std::make_pair(10.f, 50.f)) << "done after 1 s although the game runs at 0.1";

    Tavrin::Events::RequestReset();
    EXPECT_EQ(Fog(), std::make_pair(30.f, 300.f));
}

TEST_F(FogTest, AResetDuringTheFinishFogDropsIt) {
    Start({});
    Finish();
    Run(0.3f);
    Tavrin::Events::RequestReset();
    Run(2.f);
    EXPECT_EQ(Fog(), std::make_pair(30.f, 300.f)) << "the closing fog must not outlive the race";
}

TEST_F(FogTest, NoFinishOrFinishFogSwitchedOffLeavesTheSceneFog) {
    Start({});
    const struct {
        bool enabled;
        bool finished;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        Tavrin::Application::Managers::SettingsManager::settings().isFinishFogEnabled = c.enabled;
        if (c.finished) Finish();
        Run(2.f);
        EXPECT_EQ(Fog(), std::make_pair(30.f, 300.f))
            << "enabled " << c.enabled << " finished " << c.finished;
    }
}

}  // namespace
