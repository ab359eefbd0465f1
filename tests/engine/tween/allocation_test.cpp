#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "engine/tween/tweens.h"
#include "support/allocation_counter.h"

namespace {

namespace tw = engine::tween;

struct Body {
    float x = 0.f;
    glm::vec3 p{0.f};
    glm::vec4 colour{1.f};
    tw::TargetOwner owner;
};

// One sequence of three tweens and a callback, like a looping pulse on a coin.
tw::Sequence Pulse(Body& b, int* ticks) {
    return tw::NewSequence()
        .Append(tw::To([&b] { return b.p; }, [&b](const glm::vec3& v) { b.p = v; }, glm::vec3(1, 2, 3), 0.3f)
                    .SetEase(tw::Ease::OutBack))
        .Append(tw::To([&b] { return b.colour; }, [&b](const glm::vec4& v) { b.colour = v; }, glm::vec4(0.5f),
                       0.2f))
        .Append(tw::By([&b](float d) { b.x += d; }, 1.f, 0.5f))
        .AppendCallback([ticks] { ++*ticks; })
        .SetTarget(b.owner.target())
        .SetId("coin.pulse")
        .SetLoops(-1, tw::LoopType::Yoyo);
}

TEST(TweenAllocation, RunningAndReplacingSequencesAllocatesNothing) {
    tw::Reset();
    tw::Reserve({1100, 4000});
    static Body bodies[1000];
    int ticks = 0;
    for (Body& b : bodies) Pulse(b, &ticks);
    // Warm up: every sequence starts and the first ones wrap.
    for (int i = 0; i < 60; ++i) tw::Update(1.f / 60.f, 1.f / 60.f);
    const int growths = tw::GetStats().poolGrowths;

    const auto before = tavrin::test::AllocationCount();
    for (int frame = 0; frame < 300; ++frame) {
        // Each frame one owner is stopped and starts again, as deactivated entities do.
        Body& b = bodies[frame % 1000];
        tw::KillTarget(b.owner.target(), frame % 2 == 0);
        Pulse(b, &ticks);
        tw::Update(1.f / 60.f, 1.f / 60.f);
    }
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0);
    EXPECT_EQ(tw::GetStats().poolGrowths, growths);
    EXPECT_EQ(tw::ActiveCount(), 1000);
    EXPECT_GT(ticks, 1000);
    tw::Reset();
}

// Names are set on sequences made mid-race (a sound's loop, a pick-up's pulse): fresh slots take
// them in place, and one too long for that is still kept whole.
TEST(TweenAllocation, NamingSequencesAllocatesNothingAndKeepsLongNamesWhole) {
    tw::Reset();
    tw::Reserve({400, 400});
    const std::string longest(47, 'n');
    const std::string_view names[] = {"fade", "audio.singleLoopTween", longest};
    const auto before = tavrin::test::AllocationCount();
    for (int i = 0; i < 300; ++i) tw::NewSequence().AppendInterval(1.f).SetId(names[i % 3]);
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);

    const std::string tooLong(80, 'x');
    const tw::Sequence whole = tw::NewSequence().AppendInterval(1.f).SetId(tooLong);
    EXPECT_EQ(whole.Id(), tooLong);
    EXPECT_EQ(tw::KillId(tooLong), 1);
    EXPECT_EQ(tw::KillId("audio.singleLoopTween"), 100);
    EXPECT_EQ(tw::KillId(longest), 100);
    // A slot named long and then short again answers the short name.
    const tw::Sequence reused = tw::NewSequence().AppendInterval(1.f).SetId(tooLong).SetId("fade");
    EXPECT_EQ(reused.Id(), "fade");
    tw::Reset();
}

}  // namespace
