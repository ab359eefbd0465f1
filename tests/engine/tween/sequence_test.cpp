/*
 * Drives the tween engine through its public handles: a test builds sequences from tweens,
 * intervals and callbacks, moves time on by hand with tw::Update, then compares the animated
 * values and a log written by the callbacks. The engine's state is global, so the TweenTest
 * fixture resets it around each test. Groups of cases cover the order of steps, looping, pausing,
 * killing and completing, targets and ids, stale handles and shakes, the last of which also depend
 * on the seed of engine::Random.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/random.h"
#include "engine/tween/tweens.h"

namespace {

namespace tw = engine::tween;
using tw::Ease;
using tw::LoopType;
using tw::Sequence;

// The tweens and callbacks made by the helpers capture this, so they may run only while the
// fixture lives. The reset in TearDown drops those that a test leaves unfinished.
class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override { tw::Reset(); }
    void TearDown() override { tw::Reset(); }

    // A tween of `x` to `end`.
    tw::TweenDef ToX(float end, float duration) {
        return tw::To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    // The setter receives a change to add, not a value to store, so several of these can act on x
    // together.
    tw::TweenDef ByX(float delta, float duration) {
        return tw::By([this](float d) { x += d; }, delta, duration);
    }
    tw::Callback Note(std::string what) {
        // Copies the text into the callback, which runs long after the argument is gone.
        return [this, what] { log.push_back(what); };
    }
    // Records x when it runs, to see values at the callback's own moment.
    tw::Callback NoteX() {
        // Keeps the first four characters: 0.500000 is logged as "0.50".
        return [this] { log.push_back(std::to_string(x).substr(0, 4)); };
    }
    static void Step(float seconds, int times = 1) {
        // Passes the same time as scaled and unscaled, so the two kinds of sequence behave alike
        // here.
        for (int i = 0; i < times; ++i) tw::Update(seconds, seconds);
    }

    float x = 0.f;
    std::vector<std::string> log;
};

TEST_F(TweenTest, AppendedStepsRunOneAfterAnother) {
    float y = 0.f;
    // The handle is thrown away and the sequence still runs, because the engine keeps it and not
    // the handle.
    tw::NewSequence()
        .Append(ToX(10.f, 1.f))
        .AppendInterval(0.5f)
        .Append(tw::To([&] { return y; }, [&](float v) { y = v; }, 4.f, 1.f));
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5.f);
    EXPECT_FLOAT_EQ(y, 0.f);
    Step(0.75f);  // 1.25: first done, inside the interval
    EXPECT_FLOAT_EQ(x, 10.f);
    EXPECT_FLOAT_EQ(y, 0.f);
    Step(1.f);  // 2.25
    // y starts at 1.5, so at 2.25 it is 0.75 of the way to 4.
    EXPECT_FLOAT_EQ(y, 3.f);
}

TEST_F(TweenTest, InsertedStepsRunBesideTheOthersAndStretchTheTimeline) {
    float y = 0.f;
    Sequence s = tw::NewSequence()
                     .Append(ToX(10.f, 1.f))
                     .Insert(0.5f, tw::To([&] { return y; }, [&](float v) { y = v; }, 2.f, 1.f))
                     .InsertCallback(0.f, Note("start"));
    // The inserted tween ends at 0.5 + 1, later than the appended one at 1.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Step(1.f);
    EXPECT_FLOAT_EQ(x, 10.f);
    // Halfway through its own second, which began at 0.5.
    EXPECT_FLOAT_EQ(y, 1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // An append goes after the inserted tween's end, not after the first tween's.
    Sequence t = tw::NewSequence().Insert(2.f, ToX(0.f, 1.f)).AppendCallback(Note("end"));
    // 2 + 1: the callback sits at the very end and adds no length.
    EXPECT_FLOAT_EQ(t.Duration(), 3.f);
}

TEST_F(TweenTest, CallbacksRunAtTheirExactTimeInTheOrderWritten) {
    tw::NewSequence()
        .Append(ToX(1.f, 1.f))
        .InsertCallback(0.5f, NoteX())
        .AppendCallback(Note("a"))
        .AppendCallback(Note("b"))
        .AppendInterval(1.f)
        .AppendCallback(Note("c"));
    Step(0.49f);
    EXPECT_TRUE(log.empty());
    // One long update still stops at each callback: the callback at 0.5 sees x at 0.5.
    Step(0.6f);
    // The time is now 1.09, past the callback at 0.5 and the two at 1, which keep the order they
    // were written in.
    EXPECT_EQ(log, (std::vector<std::string>{"0.50", "a", "b"}));
    Step(0.9f);
    // At 1.99, just short of "c" at 2.
    EXPECT_EQ(log.size(), 3u);
    Step(0.01f);
    EXPECT_EQ(log.back(), "c");
}

TEST_F(TweenTest, ACallbackBeforeATweenAtTheSameTimeRunsFirst) {
    // The second tween starts from what the callback set, not from where the first one ended.
    tw::NewSequence().Append(ToX(5.f, 1.f)).AppendCallback([this] { x = 100.f; }).Append(ToX(0.f, 1.f));
    Step(1.5f);
    // Halfway from 100 to 0; a start from 5 would give 2.5.
    EXPECT_FLOAT_EQ(x, 50.f);
}

TEST_F(TweenTest, FromAndFromToAndByTweens) {
    x = 3.f;
    float seen = -1.f;
    // From jumps to the given value and runs back to what x held, here 10 to 3. FromTo has no
    // getter, as both of its ends are given.
    tw::NewSequence()
        .Append(tw::From([this] { return x; }, [this](float v) { x = v; }, 10.f, 1.f))
        .Insert(0.f, tw::FromTo<float>([&](float v) { seen = v; }, 2.f, 4.f, 1.f));
    Step(0.f);  // the first update places both at their start
    EXPECT_FLOAT_EQ(x, 10.f);
    EXPECT_FLOAT_EQ(seen, 2.f);
    Step(0.5f);
    // 10 + (3 - 10) * 0.5.
    EXPECT_FLOAT_EQ(x, 6.5f);
    EXPECT_FLOAT_EQ(seen, 3.f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 3.f);

    // Two relative tweens on one value at once add up, and each adds exactly its delta.
    x = 1.f;
    tw::Start(ByX(2.f, 1.f).SetEase(Ease::OutBack));
    tw::Start(ByX(-0.5f, 0.5f));
    Step(0.25f, 8);
    // 1 + 2 - 0.5 after 2 s, when both are over. OutBack overshoots on the way, but its changes
    // still sum to 2.
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenTest, VectorAndQuaternionTweens) {
    glm::vec3 p(0.f);
    glm::quat q(1.f, 0.f, 0.f, 0.f);
    const glm::quat quarter = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1));
    tw::NewSequence()
        .Append(tw::To([&] { return p; }, [&](const glm::vec3& v) { p = v; }, glm::vec3(2, 4, 6), 1.f))
        .Insert(0.f, tw::To([&] { return q; }, [&](const glm::quat& v) { q = v; }, quarter, 1.f));
    Step(0.5f);
    EXPECT_FLOAT_EQ(p.y, 2.f);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.f, 1e-3f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(p.z, 6.f);
    // For unit quaternions a dot product of 1 means the same rotation with the same sign.
    EXPECT_NEAR(glm::dot(q, quarter), 1.f, 1e-6f);

    // 270° one way is 90° the other: halfway is 45° off, not 135°.
    q = glm::quat(1.f, 0.f, 0.f, 0.f);
    tw::Start(tw::To([&] { return q; }, [&](const glm::quat& v) { q = v; },
                     glm::angleAxis(glm::radians(270.f), glm::vec3(0, 0, 1)), 1.f));
    Step(0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.f, 1e-3f);
}

TEST_F(TweenTest, TweenEaseCanChangeAfterAppendUntilTheSequenceEnds) {
    Sequence s = tw::NewSequence().Append(ToX(1.f, 1.f));
    // This handle reaches the tween inside the sequence, so an ease set later still takes effect.
    tw::Tween t = s.LastTween();
    EXPECT_EQ(t.GetSequence(), s);
    t.SetEase(Ease::InQuad);
    Step(0.5f);
    // 0.5 squared; the linear curve would give 0.5.
    EXPECT_FLOAT_EQ(x, 0.25f);
    Step(0.5f);
    // The tween's handle expires together with its sequence.
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.GetSequence().IsValid());
}

TEST_F(TweenTest, StepsAddedAfterTheFirstUpdateAreIgnored) {
    Sequence s = tw::NewSequence().Append(ToX(1.f, 1.f));
    EXPECT_FALSE(s.IsStarted());
    Step(0.1f);
    EXPECT_TRUE(s.IsStarted());
    EXPECT_TRUE(s.LastTween().IsValid());
    // Had these been taken, the duration would be 2, x would head for 50 and "late" would be
    // logged.
    s.Append(ToX(50.f, 1.f)).AppendCallback(Note("late"));
    // An ease chained after a refused step thus can't land on the tween before it.
    EXPECT_FALSE(s.LastTween().IsValid());  // not the earlier tween either
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    Step(2.f);
    EXPECT_FLOAT_EQ(x, 1.f);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, SequencesMadeInsideACallbackStartOnTheNextUpdate) {
    tw::NewSequence().AppendCallback([this] { tw::Start(ToX(1.f, 1.f)); });
    Step(0.5f);
    // The new tween gets none of the time of the update that made it; the next update gives it a
    // full 0.5.
    EXPECT_FLOAT_EQ(x, 0.f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

// Loops: samples of x (one tween 0 → 10 over 1 s) at 0.25 s steps.
struct LoopCase {
    // Becomes part of the test's name, so it must be unique and made of characters gtest accepts
    // there.
    const char* name;
    // Total number of runs through the timeline; -1 repeats without end.
    int count;
    LoopType type;
    // Expected x after each update; the length also sets how many updates are made.
    std::vector<float> samples;
    bool activeAfter;
};

// Uses WithParamInterface because TweenTest already brings in ::testing::Test, which TestWithParam
// would add a second time.
class Loops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, SampleTheTimelineAtQuarterSeconds) {
    const LoopCase& c = GetParam();
    Sequence s = tw::NewSequence().Append(ToX(10.f, 1.f)).SetLoops(c.count, c.type);
    std::vector<float> got;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        Step(0.25f);
        got.push_back(x);
    }
    // Exact comparison works because quarters and their multiples by 10 have exact float values.
    EXPECT_EQ(got, c.samples);
    EXPECT_EQ(s.IsActive(), c.activeAfter);
}

// The samples on a loop boundary tell the types apart: Restart already shows 0 when another loop
// follows and 10 only at the very end, Yoyo shows 10 and turns back, Incremental goes on from 10
// towards 20. The finite cases repeat their last value once to show that x stays put after the
// sequence has ended.
INSTANTIATE_TEST_SUITE_P(
    Types, Loops,
    ::testing::Values(
        LoopCase{"Once", 1, LoopType::Restart, {2.5f, 5, 7.5f, 10, 10}, false},
        LoopCase{"Restart", 2, LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10, 10}, false},
        LoopCase{
            "Yoyo", 3, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10, 10}, false},
        LoopCase{
            "Incremental", 2, LoopType::Incremental, {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20, 20}, false},
        LoopCase{"ForeverRestart", -1, LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 0, 2.5f}, true},
        LoopCase{"ForeverYoyo", -1, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f}, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TweenTest, ALongUpdateCrossesSeveralLoopsAndRunsEachLoopsCallbacks) {
    tw::NewSequence()
        .Append(ToX(1.f, 0.1f))
        .AppendCallback(Note("end"))
        .SetLoops(3, LoopType::Incremental)
        .OnComplete(Note("complete"));
    // One update far longer than the three loops of 0.1 s; each loop must still add its 1 and log
    // its "end".
    Step(1.f);
    EXPECT_FLOAT_EQ(x, 3.f);
    EXPECT_EQ(log, (std::vector<std::string>{"end", "end", "end", "complete"}));
}

TEST_F(TweenTest, YoyoRunsCallbacksBothWaysButOnceAtTheTurn) {
    tw::NewSequence()
        .AppendCallback(Note("start"))
        .AppendInterval(1.f)
        .InsertCallback(0.5f, Note("middle"))
        .AppendCallback(Note("end"))
        .SetLoops(2, LoopType::Yoyo);
    // Two seconds, one forward and one back. "end" lies on the turn and belongs to both loops, yet
    // is logged once.
    Step(0.25f, 8);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "middle", "end", "middle", "start"}));
}

TEST_F(TweenTest, RelativeTweensRestartBackOrKeepGoingIncrementally) {
    tw::NewSequence().Append(ByX(50.f, 1.f)).SetLoops(-1, LoopType::Incremental);
    Step(0.5f, 5);
    // Two and a half loops of 50.
    EXPECT_FLOAT_EQ(x, 125.f);
    // Without this the first endless sequence would go on adding to x.
    tw::Reset();
    x = 0.f;
    tw::NewSequence().Append(ByX(50.f, 1.f)).SetLoops(-1, LoopType::Restart);
    Step(0.5f, 5);
    // Restart takes back the 50 of each finished loop, which leaves half of the third.
    EXPECT_FLOAT_EQ(x, 25.f);
}

TEST_F(TweenTest, RestartRewindsLaterTweensToTheStartOfTheLoop) {
    // x pulses 1 → 0.5 → 1 (the second tween starts where the first ends); y moves in the second half.
    x = 1.f;
    float y = 0.f;
    // SetLoops without a type restarts.
    tw::NewSequence()
        .Append(ToX(0.5f, 0.5f))
        .Append(ToX(1.f, 0.5f))
        .Insert(0.5f, tw::To([&] { return y; }, [&](float v) { y = v; }, 1.f, 0.5f))
        .SetLoops(-1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.75f);
    // At 0.75 x is halfway up from 0.5 to 1. It reads 0.75 at all three checks, so y is what shows
    // that the loop was rewound.
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.75f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    Step(0.5f);  // 1.25: the second loop, x on its way down again and y back at its start
    EXPECT_FLOAT_EQ(x, 0.75f);
    EXPECT_FLOAT_EQ(y, 0.f);
}

TEST_F(TweenTest, TimeScaleOfTheSequenceAndOfTheGame) {
    float y = 0.f;
    tw::Start(ToX(1.f, 1.f)).SetTimeScale(2.f);
    Sequence u = tw::Start(tw::To([&] { return y; }, [&](float v) { y = v; }, 1.f, 1.f)).SetUnscaled(true);
    // The game at half speed: scaled sequences get half the real time, unscaled ones all of it.
    tw::Update(0.125f, 0.25f);
    // 0.125 of game time at the sequence's own scale of 2; y gets the 0.25 of real time as it is.
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    // Time scale 0 freezes scaled sequences only.
    tw::Update(0.f, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    // Being unscaled ignores the game's time scale but not the sequence's own.
    u.SetTimeScale(0.f);
    tw::Update(0.f, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenTest, PauseAndPlayOneSequenceOrAll) {
    Sequence a = tw::Start(ToX(1.f, 1.f));
    Step(0.25f);
    a.Pause();
    EXPECT_FALSE(a.IsPlaying());
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    // Playing everything also plays the one that was paused by itself.
    tw::PauseAll();
    tw::PlayAll();
    EXPECT_TRUE(a.IsPlaying());
    Step(0.25f);
    // Goes on from 0.25: the time spent paused is not made up.
    EXPECT_FLOAT_EQ(x, 0.5f);
    tw::PauseAll();
    Step(1.f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // Paused sequences still count as active.
    EXPECT_TRUE(a.IsActive());
}

TEST_F(TweenTest, PausingInsideACallbackStopsRightThere) {
    // Declared before it is assigned so that the callback can refer to the handle; the callback
    // first runs in Step, when s is set.
    Sequence s;
    s = tw::NewSequence().Append(ToX(1.f, 1.f)).InsertCallback(0.5f, [&] { s.Pause(); });
    Step(0.75f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // The 0.25 s left of that update is dropped, not saved up: after Play the next 0.25 s leads to
    // 0.75, not 1.
    EXPECT_FLOAT_EQ(s.Elapsed(), 0.5f);
    s.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.75f);
}

// Kill and complete: what the values end at and which callbacks run.
struct KillCase {
    const char* name;
    // Passed to Kill: whether to run to the end first.
    bool complete;
    // Where x should end; it is 0.5 at the moment of the kill.
    float x;
    std::vector<std::string> log;
};

// One body for both modes of Kill, with the fixture's x and log at hand.
class KillSemantics : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillSemantics, EndValuesAndCallbacks) {
    const KillCase& c = GetParam();
    float y = 0.f;
    Sequence s = tw::NewSequence()
                     .Append(ToX(1.f, 1.f))
                     .AppendCallback(Note("one"))
                     .Append(tw::To([&] { return y; }, [&](float v) { y = v; }, 7.f, 1.f))
                     .AppendCallback(Note("two"))
                     .OnComplete(Note("complete"))
                     .OnKill(Note("kill"));
    Step(0.5f);
    // A plain kill leaves x at 0.5 and y untouched. With complete, the rest of the timeline is
    // played at once: x reaches 1, y reaches 7, and "one" and "two" run in order before the
    // complete and kill callbacks.
    s.Kill(c.complete);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.complete ? 7.f : 0.f);
    EXPECT_EQ(log, c.log);
    Step(2.f);  // nothing more happens
    EXPECT_EQ(log, c.log);
}

INSTANTIATE_TEST_SUITE_P(Modes, KillSemantics,
                         ::testing::Values(KillCase{"Kill", false, 0.5f, {"kill"}},
                                           KillCase{
                                               "Complete", true, 1.f, {"one", "two", "complete", "kill"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TweenTest, FinishingByItselfRunsCompleteThenKill) {
    tw::Start(ToX(1.f, 1.f)).OnComplete(Note("complete")).OnKill(Note("kill"));
    Step(1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    // A finished sequence no longer counts, without a call to Kill.
    EXPECT_EQ(tw::ActiveCount(), 0);
    // Nothing to play, or only a zero-length tween: done on the first update, even at time scale 0.
    log.clear();
    tw::NewSequence().OnComplete(Note("empty"));
    tw::Start(ToX(7.f, 0.f)).OnComplete(Note("instant"));
    tw::Update(0.f, 0.f);
    EXPECT_FLOAT_EQ(x, 7.f);
    EXPECT_EQ(log, (std::vector<std::string>{"empty", "instant"}));
}

TEST_F(TweenTest, CompletingAnUnstartedOrLoopingSequence) {
    // Never updated: still jumps to the end values.
    Sequence s = tw::Start(ToX(4.f, 1.f));
    s.Complete();
    EXPECT_FLOAT_EQ(x, 4.f);
    // Finite loops run out; forever loops finish the loop they are in.
    x = 0.f;
    tw::Start(ToX(1.f, 1.f)).SetLoops(3, LoopType::Incremental).Complete();
    // Three incremental loops add 1 each.
    EXPECT_FLOAT_EQ(x, 3.f);
    x = 0.f;
    Sequence f = tw::Start(ToX(1.f, 1.f)).SetLoops(-1, LoopType::Incremental);
    Step(1.5f);
    f.Complete();
    // Killing time at 1.5 s means the second loop is running, and that one ends at 2.
    EXPECT_FLOAT_EQ(x, 2.f);
    // Completing a paused sequence still gets it to the end.
    x = 0.f;
    Sequence p = tw::Start(ToX(1.f, 1.f));
    p.Pause();
    p.Complete();
    EXPECT_FLOAT_EQ(x, 1.f);
}

TEST_F(TweenTest, ASequenceMayKillOrCompleteItselfFromItsOwnCallbacks) {
    Sequence s;
    s = tw::NewSequence()
            .Append(ToX(1.f, 1.f))
            .AppendCallback([&] { s.Kill(); })
            .Append(ToX(9.f, 1.f))
            .AppendCallback(Note("never"))
            .OnKill(Note("kill"));
    Step(5.f);
    // The update covers 5 s, but the kill at 1 s ends it there, so the tween to 9 never starts.
    EXPECT_FLOAT_EQ(x, 1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));

    log.clear();
    Sequence c;
    c = tw::NewSequence()
            .AppendCallback([&] { c.Complete(); })
            .Append(ToX(9.f, 1.f))
            .AppendCallback(Note("after"))
            .OnComplete([&] {
                // A kill from inside the completion callback runs OnKill on the spot, so "kill" is
                // logged before "complete". It asks for completion again, yet neither callback
                // runs twice.
                c.Kill(true);
                log.push_back("complete");
            })
            .OnKill(Note("kill"));
    Step(0.1f);
    // Complete was called at time 0 from the first step, and the steps after it still ran to their
    // ends.
    EXPECT_FLOAT_EQ(x, 9.f);
    EXPECT_EQ(log, (std::vector<std::string>{"after", "kill", "complete"}));
    EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenTest, KillCallbacksMayKillOtherSequences) {
    Sequence a = tw::Start(ToX(1.f, 1.f));
    Sequence b = tw::Start(ToX(1.f, 1.f)).OnKill([&] { a.Kill(); });
    tw::NewSequence().AppendCallback([&] { b.Kill(); });
    // The kills nest while the update is still running: the callback kills b, whose OnKill kills
    // a.
    Step(0.5f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetAndById) {
    tw::TargetOwner owner, other;
    Sequence a = tw::Start(ToX(1.f, 1.f)).SetTarget(owner.target()).SetId("button.animation");
    tw::Start(ToX(1.f, 1.f)).SetTarget(owner.target()).OnComplete(Note("b complete"));
    Sequence c = tw::Start(ToX(1.f, 1.f)).SetTarget(other.target()).SetId("button.animation");
    Sequence d = tw::Start(ToX(1.f, 1.f)).SetId("fade");
    // Returns how many sequences it ended: a and the unnamed one. With completion asked for, the
    // latter logs first.
    EXPECT_EQ(tw::KillTarget(owner.target(), true), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"b complete"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(c.IsActive());
    // Shares its id with a, which is already gone, so one is left to find.
    EXPECT_EQ(tw::KillId("button.animation"), 1);
    EXPECT_FALSE(c.IsActive());
    EXPECT_TRUE(d.IsActive());
    // d has no target either, but a null target doesn't match it.
    EXPECT_EQ(tw::KillTarget({}), 0);
    EXPECT_EQ(tw::KillId(""), 0);
    EXPECT_EQ(tw::KillAll(), 1);
}

// Killed sequences leave at the next update; those after them keep their targets.
TEST_F(TweenTest, TargetsStayWithTheirSequencesWhenKilledOnesLeave) {
    tw::TargetOwner first, second, third;
    Sequence a = tw::Start(ToX(1.f, 1.f)).SetTarget(first.target());
    Sequence b = tw::Start(ToX(1.f, 1.f)).SetTarget(second.target());
    Sequence c = tw::Start(ToX(1.f, 1.f)).SetTarget(third.target());
    a.Kill();
    // A killed sequence loses its target at once, before the update that removes it.
    EXPECT_FALSE(a.Target().IsValid());
    // Removes a from the engine, while b and c must keep the targets they were given.
    tw::Update(0.1f, 0.1f);
    EXPECT_EQ(b.Target(), second.target());
    EXPECT_EQ(c.Target(), third.target());
    EXPECT_EQ(tw::KillTarget(first.target()), 0);
    EXPECT_EQ(tw::KillTarget(third.target()), 1);
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    // Takes the target that c had, then goes through the update that clears c away.
    Sequence d = tw::Start(ToX(1.f, 1.f)).SetTarget(third.target());
    tw::Update(0.1f, 0.1f);
    EXPECT_EQ(d.Target(), third.target());
    // Ends b alone; d, added after the first removal, is still tied to its own target.
    EXPECT_EQ(tw::KillTarget(second.target()), 1);
    EXPECT_TRUE(d.IsActive());
}

TEST_F(TweenTest, SequencesStartedByCompletionCallbacksSurviveTheGroupKill) {
    tw::TargetOwner owner;
    Sequence fresh;
    tw::Start(ToX(1.f, 1.f)).SetTarget(owner.target()).OnComplete([&] {
        fresh = tw::Start(ToX(2.f, 1.f)).SetTarget(owner.target());
    });
    // The completion callback starts a sequence on the same target in the middle of this call. The
    // count of 1 shows that the call leaves newcomers alone.
    EXPECT_EQ(tw::KillTarget(owner.target(), true), 1);
    EXPECT_TRUE(fresh.IsActive());
    // An ordinary kill afterwards does find it.
    EXPECT_EQ(tw::KillTarget(owner.target()), 1);
}

// An owner that is gone is never confused with the next one, even when the next takes its slot:
// its handle kills nothing and names no new sequence.
TEST_F(TweenTest, StaleTargetsAreRefused) {
    tw::Target gone;
    Sequence orphan;
    {
        // The block ends the owner's life while its sequence is still running: the target dies,
        // the sequence goes on.
        tw::TargetOwner owner;
        gone = owner.target();
        orphan = tw::Start(ToX(1.f, 1.f)).SetTarget(gone);
        EXPECT_TRUE(gone.IsAlive());
    }
    EXPECT_FALSE(gone.IsAlive());
    tw::TargetOwner next;
    Sequence current = tw::Start(ToX(1.f, 1.f)).SetTarget(next.target());
    EXPECT_NE(next.target(), gone);
    // orphan was made with this target, but a dead one no longer reaches it.
    EXPECT_EQ(tw::KillTarget(gone), 0);
    EXPECT_TRUE(orphan.IsActive());
    EXPECT_TRUE(current.IsActive());

    Sequence late = tw::Start(ToX(1.f, 1.f)).SetTarget(gone);
    // Setting a dead target leaves the sequence without one instead of tying it to the next owner.
    EXPECT_FALSE(late.Target().IsValid());
    // Ends current only.
    EXPECT_EQ(tw::KillTarget(next.target()), 1);
    EXPECT_TRUE(orphan.IsActive());
    EXPECT_TRUE(late.IsActive());
}

TEST_F(TweenTest, StaleHandlesDoNothing) {
    Sequence old = tw::Start(ToX(1.f, 1.f)).OnKill(Note("old kill"));
    tw::Tween oldTween = old.LastTween();
    old.Kill();
    Step(0.f);  // frees the slot
    float y = 0.f;
    Sequence fresh = tw::Start(tw::To([&] { return y; }, [&](float v) { y = v; }, 1.f, 1.f)).SetId("fresh");
    // Whatever slot the new one took, the old handle never reaches it.
    old.Pause();
    old.Kill(true);
    old.SetTimeScale(10.f).SetId("old");
    oldTween.SetEase(Ease::InQuad);
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(oldTween.IsActive());
    EXPECT_EQ(old.Id(), "");
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(fresh.Id(), "fresh");
    Step(0.5f);
    // Linear and at normal speed: the InQuad ease would give 0.25, and a time scale of 10 would
    // already have finished at 1.
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"old kill"}));
    // The null handle is safe too.
    Sequence none;
    EXPECT_FALSE(none.IsValid());
    // Calls on a null handle can be chained and have no effect.
    none.Append(ToX(5.f, 1.f)).Kill(true);
    EXPECT_FALSE(none.LastTween().IsValid());
}

TEST_F(TweenTest, ResetDropsEverythingWithoutCallbacks) {
    Sequence s = tw::Start(ToX(1.f, 1.f)).OnKill(Note("kill")).OnComplete(Note("complete"));
    tw::Reset();
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tw::ActiveCount(), 0);
    // Unlike Kill, Reset runs neither the kill nor the complete callback.
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, UpdateOrResetFromInsideACallbackIsAProgrammingError) {
    tw::NewSequence().AppendCallback([] { tw::Update(0.1f, 0.1f); });
    // The exception from the inner Update passes out through the outer one.
    EXPECT_THROW(Step(0.1f), std::logic_error);
    // Also when the callback runs outside an update, through a kill.
    Sequence s = tw::Start(ToX(1.f, 1.f)).OnKill([] { tw::Reset(); });
    EXPECT_THROW(s.Kill(), std::logic_error);
    // The engine is still usable afterwards.
    tw::Start(ToX(1.f, 1.f));
    // Would throw as well if the engine still took itself to be inside a callback.
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenTest, ShakeMovesAndComesBackToTheStart) {
    // A fixed seed makes the offsets, and so the bounds below, the same in each run.
    engine::Random::InitState(7);
    const glm::vec3 start(1.f, 2.f, 3.f);
    for (bool fade : {true, false}) {
        glm::vec3 p = start;
        float largest = 0.f;
        // The setter receives changes to add to p, so coming back to the start means that they sum
        // to zero.
        tw::Start(
            tw::Shake([&](const glm::vec3& d) { p += d; }, 1.f, glm::vec3(0.5f, 0.5f, 0.f), 20, 90.f, fade))
            .SetLoops(2);
        // 120 steps of 1/60 s cover the two loops of 1 s.
        for (int i = 0; i < 120; ++i) {
            Step(1.f / 60.f);
            largest = std::max(largest, glm::length(p - start));
            EXPECT_EQ(p.z, start.z);  // no strength on z
        }
        EXPECT_GT(largest, 0.2f);
        // 0.5 on both x and y reaches at most 0.5 * sqrt(2), about 0.707; the factor is rounded up
        // slightly.
        EXPECT_LE(largest, 0.5f * 1.4143f);
        // The changes cancel out apart from rounding, hence the small tolerance.
        EXPECT_NEAR(glm::length(p - start), 0.f, 1e-5f) << "fade " << fade;
    }
}

TEST_F(TweenTest, ShakeRepeatsWithTheSameSeed) {
    auto run = [this](std::uint64_t seed) {
        // The random state is global, so each run has to seed it anew.
        engine::Random::InitState(seed);
        glm::vec3 p(0.f);
        tw::Start(tw::Shake([&](const glm::vec3& d) { p += d; }, 1.f, glm::vec3(1.f)));
        // Stops in mid-shake on purpose: at the end p would be back at its start and different
        // seeds would look the same.
        Step(0.23f);
        // Drops the unfinished shake, which refers to the local p.
        tw::Reset();
        return p;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

}  // namespace
