#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame_pacer.h"

namespace {

// A clock that only the frames' work and the pacer's sleeps move.
struct FakeTime {
    double now = 100.0;
    std::vector<double> sleeps;
    engine::FramePacer Pacer() {
        return engine::FramePacer([this] { return now; },
                                  [this](double seconds) {
                                      sleeps.push_back(seconds);
                                      now += seconds;
                                  });
    }
};

// Frames that take the given seconds of work each, shown one after another; the seconds that passed.
double ShowFrames(FakeTime& time, engine::FramePacer& pacer, int fps, const std::vector<double>& work) {
    const double start = time.now;
    for (double seconds : work) {
        time.now += seconds;
        pacer.EndFrame(fps);
    }
    return time.now - start;
}

TEST(FramePacer, QuickFramesAreHeldToTheTarget) {
    FakeTime time;
    engine::FramePacer pacer = time.Pacer();
    pacer.EndFrame(60);  // the first frame starts the count
    const double elapsed = ShowFrames(time, pacer, 60, std::vector<double>(60, 0.002));
    EXPECT_NEAR(elapsed, 1.0, 1e-9) << "sixty quick frames take a second";
    ASSERT_EQ(time.sleeps.size(), 60u);
    EXPECT_NEAR(time.sleeps.front(), 1.0 / 60 - 0.002, 1e-9);
}

TEST(FramePacer, ALateFrameIsNotMadeUpByAHurry) {
    struct Case {
        const char* label;
        double late;        // the slow frame's work
        double nextFrames;  // seconds the next three quick frames take, sleeps included: a period each
    };
    const double period = 1.0 / 60;
    for (const Case& c : {Case{"a little late", period + 0.004, 3 * period},
                          Case{"late by more than a period", 3 * period, 3 * period}}) {
        SCOPED_TRACE(c.label);
        FakeTime time;
        engine::FramePacer pacer = time.Pacer();
        pacer.EndFrame(60);
        ShowFrames(time, pacer, 60, {c.late});
        EXPECT_NEAR(ShowFrames(time, pacer, 60, {0.001, 0.001, 0.001}), c.nextFrames, 1e-9);
    }
}

TEST(FramePacer, NoTargetNeverSleeps) {
    FakeTime time;
    engine::FramePacer pacer = time.Pacer();
    for (int fps : {0, -1, engine::FrameRate::kPlatformDefault}) ShowFrames(time, pacer, fps, {0.001, 0.001});
    EXPECT_TRUE(time.sleeps.empty());
    engine::FrameRate::SetTarget(0);
    EXPECT_EQ(engine::FrameRate::target(), engine::FrameRate::kPlatformDefault);
    engine::FrameRate::SetTarget(60);
    EXPECT_EQ(engine::FrameRate::target(), 60);
    engine::FrameRate::Reset();
}

}  // namespace
