/*
 * Runs a real main loop without a display and checks that an installed tween engine gets both
 * scaled and unscaled time from it.
 */
#include <gtest/gtest.h>

#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace {

namespace tw = engine::tween;

TEST(TweenInstall, TheLoopAdvancesScaledAndUnscaledSequencesAtItsTweenStage) {
    engine::Time::Reset();
    tw::Reset();
    engine::World world;
    engine::HeadlessPlatform platform;
    engine::LoopSettings settings;
    settings.deterministic = true;
    settings.frameDelta = 0.1f;
    engine::MainLoop loop(world, platform, settings);
    tw::Install(loop);

    float scaled = 0.f, unscaled = 0.f;
    tw::Start(tw::FromTo<float>([&](float v) { scaled = v; }, 0.f, 1.f, 1.f));
    tw::Start(tw::FromTo<float>([&](float v) { unscaled = v; }, 0.f, 1.f, 1.f)).SetUnscaled(true);
    engine::Time::SetTimeScale(0.5f);
    loop.RunFrame();
    loop.RunFrame();
    // Two frames of 0.1 s at half speed give 0.1 scaled and 0.2 unscaled.
    EXPECT_NEAR(scaled, 0.1f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.2f, 1e-5f);
    // Frozen game time: only the unscaled one moves on.
    engine::Time::SetTimeScale(0.f);
    loop.RunFrame();
    EXPECT_NEAR(scaled, 0.1f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.3f, 1e-5f);
    // Both sequences are unfinished and write to locals by reference, so they are dropped before
    // those go away.
    tw::Reset();
    engine::Time::Reset();
}

}  // namespace
