/*
 * Drives the time scale manager through direct calls and the game events it reacts to, then reads
 * the result from the engine clock. The fixture records the started and reset notifications in
 * starts and resets, while Advance plays the change that moves the scale. A change needs one
 * update to begin playing, so the tests advance by zero seconds before they let time pass.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/racers/managers/time_scale_manager.h"
#include "support/reset_game.h"

namespace {

using Tavrin::Application::Managers::TimeScaleManager;
using GameEvents = Tavrin::Application::Events;

class TimeScale : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::tween::Reset();
        engine::Time::Reset();
        // Set after the clock's reset, and different from the 1/60 used during a jetpack flight,
        // so that a restored step can be told from a changed one.
        engine::Time::SetFixedDeltaTime(0.02f);
        TimeScaleManager::EnsureInitialized();
        started_ =
            GameEvents::TimeScaleChangeStarted.Add([this](float t, float v) { starts.emplace_back(t, v); });
        reset_ = GameEvents::TimeScaleChangeReset.Add([this] { ++resets; });
    }
    // The handlers capture this fixture, so they have to be removed before it goes away.
    void TearDown() override {
        GameEvents::TimeScaleChangeStarted -= started_;
        GameEvents::TimeScaleChangeReset -= reset_;
        tavrin::test::ResetGame();
        engine::tween::Reset();
        engine::Time::Reset();
    }
    // Real seconds pass; the game clock is slowed, the change runs on real time all the same.
    static void Advance(float seconds) {
        engine::tween::Update(seconds * engine::Time::timeScale(), seconds);
    }

    std::vector<std::pair<float, float>> starts;
    int resets = 0;

  private:
    Tavrin::Handler<float, float> started_;
    Tavrin::Handler<> reset_;
};

// One second from 1 to 0 reaches 0.5 halfway; the second change then covers 0.5 to 1, so its own
// halfway mark is 0.75.
TEST_F(TimeScale, ASecondChangeStartsFromTheCurrentScale) {
    TimeScaleManager::ChangeTimeScale(1.f, 0.f);
    Advance(0.f);  // the change starts playing on its first update
    Advance(0.5f);
    ASSERT_NEAR(engine::Time::timeScale(), 0.5f, 1e-4f);
    TimeScaleManager::ChangeTimeScale(1.f, 1.f);
    EXPECT_NEAR(engine::Time::timeScale(), 0.5f, 1e-4f) << "killed, not completed";
    Advance(0.f);
    Advance(0.5f);
    EXPECT_NEAR(engine::Time::timeScale(), 0.75f, 1e-4f);
    Advance(1.f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(starts, (std::vector<std::pair<float, float>>{{1.f, 0.f}, {1.f, 1.f}}));
}

TEST_F(TimeScale, AResetMidSlowMotionRestoresNormalTime) {
    TimeScaleManager::ChangeTimeScale(0.5f, 0.1f);
    GameEvents::PlayerJetpackStarted.Call();
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 1.f / 60.f);
    Advance(0.f);
    Advance(0.25f);
    ASSERT_LT(engine::Time::timeScale(), 1.f);

    Tavrin::Events::PreReset.Call();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(resets, 1);
    // A full second would have finished the half-second change if the reset had left it running.
    Advance(1.f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the slow motion does not come back";
}

TEST_F(TimeScale, PowerBarAndLandingReturnToNormalTime) {
    TimeScaleManager::ChangeTimeScale(0.f, 0.1f);
    Advance(0.f);
    Advance(0.01f);
    ASSERT_NEAR(engine::Time::timeScale(), 0.1f, 1e-4f);
    GameEvents::PowerBarSet.Call();
    GameEvents::PlayerJetpackStarted.Call();
    Tavrin::Application::RacerEvents::PlayerLanded.Call(nullptr);
    // The jetpack start had set the step to 1/60, so 0.02 here shows that the landing put it back.
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(starts.back(), (std::pair<float, float>{0.2f, 1.f}));
    Advance(0.f);
    Advance(0.2f);
    EXPECT_NEAR(engine::Time::timeScale(), 1.f, 1e-4f);
}

}  // namespace
