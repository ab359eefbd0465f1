/*
 * Checks what one frame of the main loop does and in which order, how fixed steps follow scaled
 * time, and how routines wait, stop and fail. A probe component and hooks write to logs or
 * counters, and deterministic settings give each frame the same length, so the expected results
 * can be worked out by hand. Starting a routine runs it at once up to its first wait; after that
 * the loop resumes it in its routine step. Time is static state, so it is reset before each test
 * and wherever a case changes its scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/main_loop.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

using engine::SceneObject;
using engine::Stage;

struct Probe : engine::Component {
    std::vector<std::string>* log;
    explicit Probe(std::vector<std::string>* l) : log(l) {
        Wants(engine::kUpdate | engine::kLateUpdate | engine::kFixedUpdate);
    }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
};

engine::Routine Ticker(std::vector<std::string>* log) {
    for (;;) {
        log->push_back("Routine");
        // Logs once on starting and once for each frame it is resumed in, so the log's length
        // counts its steps. It has no end of its own and must be stopped.
        co_await engine::NextFrame{};
    }
}

class MainLoopTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Time::Reset(); }
    engine::LoopSettings Deterministic(float delta = 0.02f) {
        engine::LoopSettings s;
        s.deterministic = true;
        s.frameDelta = delta;
        return s;
    }
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    engine::World world;
    engine::HeadlessPlatform platform;
};

TEST_F(MainLoopTest, OneFrameRunsTheStagesInTheDocumentedOrder) {
    engine::MainLoop loop(world, platform, Deterministic());
    for (int i = 0; i < engine::kStageCount; ++i) {
        const std::string name(engine::StageName(static_cast<Stage>(i)));
        // The name is captured by value because each hook outlives the pass of the loop that made
        // it.
        loop.AddHook(static_cast<Stage>(i), name, [this, name] { log.push_back("hook:" + name); });
    }
    SceneObject* o = SceneObject::Create("probe");
    auto& probe = o->AddComponent<Probe>(&log);
    probe.StartRoutine(Ticker(&log));
    log.clear();  // the routine's first step runs inside StartRoutine
    loop.RunFrame();
    // Within a stage the components' calls come before that stage's hooks. The frame of 0.02
    // seconds holds exactly one fixed step, so FixedUpdate and the Physics hook appear once.
    EXPECT_EQ(log, (std::vector<std::string>{"hook:Input", "FixedUpdate", "hook:FixedUpdate", "hook:Physics",
                                             "Update", "hook:Update", "Routine", "hook:Routines",
                                             "LateUpdate", "hook:LateUpdate", "hook:Tweens", "hook:Effects",
                                             "hook:Render", "hook:Present", "hook:EndOfFrame"}));
}

TEST_F(MainLoopTest, FixedStepsFollowScaledTime) {
    struct Case {
        float frameDelta, timeScale;
        int frames, expectedSteps;
    };
    // The steps expected are frames times frameDelta times timeScale, divided by a fixed step of
    // 0.02 seconds. For the third case that is 10 * 0.01 * 1 / 0.02 = 5.
    const Case cases[] = {
        {0.02f, 1.f, 10, 10},  // one step a frame
        {0.04f, 1.f, 10, 20},  // two steps a frame
        {0.01f, 1.f, 10, 5},   // a step every other frame
        {0.02f, 0.5f, 10, 5},  // slow motion thins out the steps
        {0.02f, 0.f, 10, 0},   // frozen time, no physics
    };
    for (const Case& c : cases) {
        // Clears the scale and the time the last case left behind, which would otherwise shift
        // this case's steps.
        engine::Time::Reset();
        engine::Time::SetTimeScale(c.timeScale);
        engine::MainLoop loop(world, platform, Deterministic(c.frameDelta));
        int steps = 0;
        // Physics hooks run once for each fixed step, not once a frame, so this counts the steps.
        loop.AddHook(Stage::Physics, "count", [&] { ++steps; });
        for (int i = 0; i < c.frames; ++i) loop.RunFrame();
        EXPECT_EQ(steps, c.expectedSteps) << c.frameDelta << " x" << c.timeScale;
    }
}

// A paused world skips its components' fixed updates only: the frame and the fixed-step hooks
// run on, and the fixed updates come back once it is unpaused.
TEST_F(MainLoopTest, PausedFixedUpdatesLeaveTheRestOfTheFrame) {
    engine::MainLoop loop(world, platform, Deterministic());
    int physicsSteps = 0;
    loop.AddHook(Stage::Physics, "count", [&] { ++physicsSteps; });
    SceneObject::Create("probe")->AddComponent<Probe>(&log);
    loop.RunFrame();
    world.SetFixedUpdatesPaused(true);
    loop.RunFrame();
    loop.RunFrame();
    world.SetFixedUpdatesPaused(false);
    loop.RunFrame();
    const auto count = [this](const char* what) { return std::count(log.begin(), log.end(), what); };
    // Four frames of one step each, two of them paused: the skipped updates are not made up for
    // later, or this would be 4.
    EXPECT_EQ(count("FixedUpdate"), 2);
    EXPECT_EQ(count("Update"), 4);
    EXPECT_EQ(count("LateUpdate"), 4);
    EXPECT_EQ(physicsSteps, 4);
}

TEST_F(MainLoopTest, DeterministicModeIgnoresTheWallClockAndStopsAtMaxFrames) {
    engine::LoopSettings s = Deterministic(1.f / 60.f);
    s.maxFrames = 30;
    engine::MainLoop loop(world, platform, s);
    SceneObject* o = SceneObject::Create("quitter");
    struct QuitProbe : engine::Component {
        int* quits;
        explicit QuitProbe(int* q) : quits(q) { Wants(engine::kApplicationEvents); }
        void OnApplicationQuit() override { ++*quits; }
    };
    int quits = 0;
    o->AddComponent<QuitProbe>(&quits);
    EXPECT_EQ(loop.Run(), 30);
    EXPECT_EQ(engine::Time::frameCount(), 30);
    // 30 frames of 1/60 second make 0.5 seconds, however long the test really took.
    EXPECT_NEAR(engine::Time::time(), 0.5, 1e-6);
    EXPECT_EQ(quits, 1);
}

engine::Routine Waiter(std::vector<std::string>* log) {
    log->push_back("begin");
    co_await engine::WaitSeconds{0.1f};
    log->push_back("after scaled");
    co_await engine::WaitRealtime{0.1f};
    log->push_back("after real");
    co_await engine::WaitFrames{2};
    log->push_back("end");
}

TEST_F(MainLoopTest, RoutinesWaitScaledAndRealTime) {
    engine::MainLoop loop(world, platform, Deterministic(0.05f));
    SceneObject* o = SceneObject::Create("o");
    auto& probe = o->AddComponent<Probe>(&log);
    std::vector<std::string> steps;
    probe.StartRoutine(Waiter(&steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
    // Set after the start, when the routine is already in its scaled wait: the wait is measured by
    // the time that passes, not by a scale fixed at its beginning.
    engine::Time::SetTimeScale(0.5f);  // scaled waits take twice the frames
    std::vector<std::int64_t> frames;
    for (int i = 0; i < 12; ++i) {
        std::size_t before = steps.size();
        loop.RunFrame();
        // Notes the number of each frame in which the routine got one step further.
        if (steps.size() != before) frames.push_back(engine::Time::frameCount());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "after scaled", "after real", "end"}));
    // A frame is 0.05 real and 0.025 scaled seconds. The scaled wait of 0.1 takes 4 frames, the
    // real one 2 more and the frame wait 2 more, which gives 4, 6 and 8.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{4, 6, 8}));
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(MainLoopTest, DeactivatingTheOwnerStopsItsRoutinesAndAThrowingRoutineEndsAlone) {
    engine::MainLoop loop(world, platform, Deterministic());
    SceneObject* o = SceneObject::Create("o");
    auto& probe = o->AddComponent<Probe>(&log);
    std::vector<std::string> ticks;
    probe.StartRoutine(Ticker(&ticks));
    auto thrower = []() -> engine::Routine {
        co_await engine::NextFrame{};
        // Thrown while the loop is resuming it. RunFrame must keep the exception in and drop this
        // routine only, leaving the ticker running.
        throw std::runtime_error("boom");
    };
    probe.StartRoutine(thrower());
    EXPECT_EQ(world.routineCount(), 2u);
    loop.RunFrame();
    EXPECT_EQ(world.routineCount(), 1u);
    o->SetActive(false);
    EXPECT_EQ(world.routineCount(), 0u);
    loop.RunFrame();
    // One tick from starting and one from the first frame; the frame after switching off adds
    // none.
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(MainLoopTest, ARoutineMayStopItselfAndARoutineStartedInTheRoutineStepWaitsAFrame) {
    engine::MainLoop loop(world, platform, Deterministic());
    SceneObject* o = SceneObject::Create("o");
    auto& probe = o->AddComponent<Probe>(&log);
    std::vector<std::string> steps;
    engine::RoutineId self{};
    auto selfStopper = [](engine::Component* c, engine::RoutineId* id,
                          std::vector<std::string>* out) -> engine::Routine {
        // The wait comes first because self is assigned only when StartRoutine returns, and the
        // routine's first part runs inside that call. Reading the id any earlier would find it
        // unset.
        co_await engine::NextFrame{};
        // The ticker's first step runs inside this call, so "Routine" is logged before "stopped
        // myself". The loop must not resume it again in the same routine step.
        c->StartRoutine(Ticker(out));
        // Stopping itself does not cut the running step short: the next line still logs, and the
        // routine ends at the wait after it.
        c->StopRoutine(*id);
        out->push_back("stopped myself");
        co_await engine::NextFrame{};
        out->push_back("never");
    };
    self = probe.StartRoutine(selfStopper(&probe, &self, &steps));
    loop.RunFrame();
    EXPECT_EQ(steps, (std::vector<std::string>{"Routine", "stopped myself"}));
    loop.RunFrame();
    EXPECT_EQ(steps, (std::vector<std::string>{"Routine", "stopped myself", "Routine"}));
}

// Routines that ended every way there is leave nothing behind: switching the owner off still finds
// the one it runs now, and leaves another owner's alone.
TEST_F(MainLoopTest, SwitchingOffStopsTheRunningRoutineAfterOthersEndedEveryWay) {
    engine::MainLoop loop(world, platform, Deterministic());
    SceneObject* o = SceneObject::Create("o");
    auto& probe = o->AddComponent<Probe>(&log);
    SceneObject* other = SceneObject::Create("other");
    auto& bystander = other->AddComponent<Probe>(&log);
    std::vector<std::string> steps;
    // Ends inside its own StartRoutine, before the loop has ever resumed it.
    auto done = []() -> engine::Routine { co_return; };
    probe.StartRoutine(done());
    const engine::RoutineId stopped = probe.StartRoutine(Ticker(&steps));
    probe.StopRoutine(stopped);
    probe.StartRoutine([]() -> engine::Routine {
        co_await engine::NextFrame{};
        throw std::runtime_error("boom");
    }());
    engine::RoutineId self{};
    // The pointers are parameters, which a coroutine copies into its own frame. Captures would
    // live in the lambda, a temporary that is gone by the time the routine is resumed.
    self = probe.StartRoutine([](engine::Component* c, engine::RoutineId* id) -> engine::Routine {
        co_await engine::NextFrame{};
        c->StopRoutine(*id);
        co_await engine::NextFrame{};
    }(&probe, &self));
    loop.RunFrame();
    loop.RunFrame();
    // All four have ended: by returning, by being stopped from outside, by throwing and by
    // stopping themselves.
    ASSERT_EQ(world.routineCount(), 0u);

    std::vector<std::string> mine, theirs;
    probe.StartRoutine(Ticker(&mine));
    bystander.StartRoutine(Ticker(&theirs));
    o->SetActive(false);
    // Only the bystander's ticker is left, since it belongs to another object.
    EXPECT_EQ(world.routineCount(), 1u);
    loop.RunFrame();
    EXPECT_EQ(mine.size(), 1u);
    // One step from starting and one from the frame just run, while mine stays at its first.
    EXPECT_EQ(theirs.size(), 2u);
    // Switched on again, a new routine is stopped the same way.
    o->SetActive(true);
    probe.StartRoutine(Ticker(&mine));
    o->SetActive(false);
    loop.RunFrame();
    // The second ticker added its first step on starting and nothing after, because the switch
    // came before the frame.
    EXPECT_EQ(mine.size(), 2u);
    EXPECT_EQ(world.routineCount(), 1u);
}

}  // namespace
