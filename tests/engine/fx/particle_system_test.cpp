/*
 * Steps particle systems frame by frame and checks how many particles live, where they are, and
 * whether the system still plays or emits. A test adds a system to an object, edits its settings
 * in place, calls SettingsChanged, plays it and advances time in sixtieths of a second.
 * UpdateParticles advances the systems together, while the drawn-or-not comparison uses Simulate
 * to step one system at a time under its own flag. A burst fires in the first update and starts to
 * age in the next, so after n updates its particles are n - 1 frames old, and the expected numbers
 * build on that.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/drawing.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/fx/fx.h"
#include "support/allocation_counter.h"

namespace {

using engine::SceneObject;
namespace fx = engine::fx;

constexpr float kFrame = 1.f / 60.f;

// Google Test builds a new fixture for each test, so each one starts with a world of its own and
// no particles from the test before.
class ParticleSystemTest : public ::testing::Test {
  protected:
    // A one-shot burst of `count` particles living exactly `lifetime` seconds, flying up +z at 2 m/s.
    fx::ParticleSystem& Burst(int count, float lifetime) {
        // The system starts playing as soon as it is added, still on its default settings. No
        // update has run by then, so the values set below are in place before the first particle
        // appears.
        auto& ps = SceneObject::Create("sparks")->AddComponent<fx::ParticleSystem>();
        auto& s = ps.settings();
        s.looping = false;
        s.duration = 0.5f;
        // With no steady rate the burst is the only source, which is what lets the tests expect
        // exact counts.
        s.rateOverTime = 0.f;
        s.bursts = {{.time = 0.f, .count = count}};
        s.startLifetime = lifetime;
        s.startSpeed = 2.f;
        s.shape = fx::EmitShape::Point;
        // Size and alpha both run down to zero over the lifetime, so either one shows a particle's
        // age.
        s.endSizeMultiplier = 0.f;
        s.endColorMultiplier = {1, 1, 1, 0};
        ps.SettingsChanged();
        return ps;
    }

    // Scaled and unscaled time advance alike here; the gravity test passes different values to
    // tell them apart.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) fx::UpdateParticles(kFrame, kFrame);
    }

    engine::World world;
};

TEST_F(ParticleSystemTest, BurstLivesForItsLifetimeThenTheSystemIsEmpty) {
    auto& ps = Burst(25, 1.f);
    ps.Play();
    Frames(1);
    ASSERT_EQ(ps.particleCount(), 25);
    Frames(29);  // half their life
    EXPECT_EQ(ps.particleCount(), 25);
    const fx::Particle& p = ps.particles()[0];
    // Thirty updates have run, but the first only spawned the burst, so it has moved for 29
    // frames: 2 * 29 / 60 = 0.967 along z. Size and alpha are at 1 - 29 / 60 = 0.517 for the same
    // reason.
    EXPECT_NEAR(p.position.z, 2.f * 29 * kFrame, 1e-3f);
    EXPECT_NEAR(p.size, 1.f - 29 * kFrame, 1e-3f) << "shrinks over its life";
    EXPECT_NEAR(p.color.a, 1.f - 29 * kFrame, 1e-3f) << "fades over its life";
    EXPECT_TRUE(ps.isPlaying());
    // Thirty frames are 0.5 s, the whole duration, so emission is over while the particles, which
    // live 1 s, keep the system playing.
    EXPECT_FALSE(ps.isEmitting()) << "a one-shot stops emitting after its duration";
    Frames(29);
    EXPECT_EQ(ps.particleCount(), 25) << "still alive just before the end";
    // The burst was 58 frames old at the last check and is now 61 frames old, one past its
    // 60-frame life.
    Frames(3);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, LoopingRateEmitsSteadilyUpToTheCap) {
    auto& ps = SceneObject::Create("trail")->AddComponent<fx::ParticleSystem>();
    ps.settings().rateOverTime = 30.f;
    // Ten seconds outlast the three simulated here, so no particle expires and the count shows
    // emission alone.
    ps.settings().startLifetime = 10.f;
    ps.settings().maxParticles = 50;
    ps.SettingsChanged();
    ASSERT_TRUE(ps.isPlaying()) << "plays on awake";
    Frames(60);
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    // After 180 frames, 3 s at 30 a second, 90 particles would have been emitted; the cap holds
    // the count at 50.
    Frames(120);
    EXPECT_EQ(ps.particleCount(), 50);
    ps.Stop(true, fx::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesAndPlayRestarts) {
    auto& ps = Burst(5, 1.f);
    ps.settings().looping = true;
    ps.Play();
    Frames(2);
    ps.Stop();
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_FALSE(ps.isEmitting());
    ps.Play();
    // Only 13 frames have passed, so the first five, with a life of 60 frames, are still there
    // beside the new five. The 30-frame cycle has not come round either, so the second burst is
    // due to Play.
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 10) << "a new cycle fires the burst again";
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollow) {
    for (auto space : {fx::SimulationSpace::World, fx::SimulationSpace::Local}) {
        auto& ps = Burst(1, 5.f);
        // With no speed of its own, a particle can only change its world position by following the
        // emitter.
        ps.settings().startSpeed = 0.f;
        ps.settings().simulationSpace = space;
        ps.Play();
        Frames(1);
        ps.transform().SetPosition({10, 0, 0});
        Frames(1);
        // Positions are stored in the system's simulation space, so they have to go through
        // particleToWorld before the two spaces can be compared.
        const glm::vec3 world = glm::vec3(ps.particleToWorld() * glm::vec4(ps.particles()[0].position, 1.f));
        EXPECT_NEAR(world.x, space == fx::SimulationSpace::World ? 0.f : 10.f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    auto& parent = Burst(3, 1.f);
    SceneObject* child = SceneObject::Create("smoke", &parent.object());
    auto& sub = child->AddComponent<fx::ParticleSystem>();
    sub.settings().playOnAwake = false;
    // Without the steady rate, the child's count of 4 can only come from its burst.
    sub.settings().rateOverTime = 0.f;
    sub.settings().bursts = {{.time = 0.f, .count = 4}};
    sub.SettingsChanged();
    parent.Play();
    Frames(1);
    EXPECT_EQ(sub.particleCount(), 4);
    // The first argument carries the stop to child systems, so both counts drop to zero without
    // another update.
    parent.Stop(true, fx::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(sub.particleCount(), 0);
    EXPECT_EQ(parent.particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityPullsAndUnscaledSystemsIgnoreSlowMotion) {
    auto& ps = Burst(1, 5.f);
    ps.settings().startSpeed = 0.f;
    ps.settings().gravityModifier = 1.f;
    ps.settings().useUnscaledTime = true;
    ps.Play();
    // The first update spawns the particle and the other 60 let it fall for 1 s, giving -0.5 *
    // 9.81 = -4.905. Stepping in whole frames can shift that by about 0.08, which the tolerance of
    // 0.1 covers.
    for (int i = 0; i < 61; ++i) fx::UpdateParticles(0.f, kFrame);  // time scale 0
    EXPECT_NEAR(ps.particles()[0].position.y, -0.5f * 9.81f, 0.1f);
}

// With nothing drawn particles only age, yet the system keeps the clock of one that is drawn: as
// many particles alive, playing and emitting in the same frames (a replay of a system still
// emitting draws no new seed, and a pause takes only a playing system), whatever its shape draws.
TEST_F(ParticleSystemTest, WithNothingDrawnASystemLivesAndEndsInTheSameFramesAsOneDrawn) {
    struct Case {
        fx::EmitShape shape;
        bool shapePoints;
        float rateOverDistance;
    };
    const Case cases[] = {{fx::EmitShape::Point, false, 0.f},      {fx::EmitShape::Sphere, false, 0.f},
                          {fx::EmitShape::Hemisphere, false, 0.f}, {fx::EmitShape::Cone, false, 0.f},
                          {fx::EmitShape::Box, false, 0.f},        {fx::EmitShape::Mesh, true, 0.f},
                          {fx::EmitShape::Mesh, false, 0.f},       {fx::EmitShape::Cone, false, 3.f}};
    // The flag is global, so it is cleared on every way out of the test, or later tests would run
    // with nothing drawn.
    struct NothingDrawn {
        ~NothingDrawn() { engine::SetNothingIsDrawn(false); }
    } restore;
    for (const Case& c : cases) {
        const auto make = [&] {
            auto& ps = Burst(6, 0.f);
            auto& settings = ps.settings();
            settings.shape = c.shape;
            if (c.shapePoints) settings.shapePoints = {{}, {{1, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}};
            settings.startLifetime = {0.1f, 0.9f};  // drawn per particle: the draws before it must match
            settings.startDelay = {0.05f, 0.2f};
            settings.rateOverTime = 20.f;
            settings.rateOverDistance = c.rateOverDistance;
            settings.maxParticles = 12;
            settings.duration = 0.6f;
            ps.useAutoRandomSeed = false;
            ps.randomSeed = 99;
            ps.SettingsChanged();
            // It woke playing on a seed of its own; stopped, the next play takes the one above.
            ps.Stop(false, fx::StopBehavior::StopEmittingAndClear);
            // A pointer is returned because a lambda without a stated return type would return a
            // copy of the system rather than a reference to it.
            return &ps;
        };
        fx::ParticleSystem* const drawn = make();
        fx::ParticleSystem* const unseen = make();
        // Both systems get the same position and time step, and the flag is raised only around the
        // unseen one's Simulate. Moving 0.05 a frame also gives the case with rateOverDistance 3
        // some distance to emit over, 0.15 particles a frame.
        const auto step = [&](int frame) {
            for (fx::ParticleSystem* ps : {drawn, unseen}) {
                ps->transform().SetPosition({0.f, 0.f, 0.05f * static_cast<float>(frame)});
                engine::SetNothingIsDrawn(ps == unseen);
                ps->Simulate(kFrame);
                engine::SetNothingIsDrawn(false);
            }
        };
        for (fx::ParticleSystem* ps : {drawn, unseen}) ps->Play();
        for (int frame = 0; frame < 150; ++frame) {
            // A delay of at most 0.2 s plus the 0.6 s duration ends a cycle within 48 frames. The
            // Play at 50 therefore comes after the first cycle, and the one at 70 comes 20 frames
            // into the next.
            if (frame == 50 || frame == 70)
                for (fx::ParticleSystem* ps : {drawn, unseen}) ps->Play();
            if (frame == 90)
                for (fx::ParticleSystem* ps : {drawn, unseen}) ps->Pause();
            if (frame == 100)
                for (fx::ParticleSystem* ps : {drawn, unseen}) ps->Play();
            step(frame);
            ASSERT_EQ(unseen->particleCount(), drawn->particleCount())
                << "shape " << int(c.shape) << " frame " << frame;
            ASSERT_EQ(unseen->isPlaying(), drawn->isPlaying())
                << "shape " << int(c.shape) << " frame " << frame;
            ASSERT_EQ(unseen->isEmitting(), drawn->isEmitting())
                << "shape " << int(c.shape) << " frame " << frame;
            ASSERT_EQ(unseen->isPaused(), drawn->isPaused())
                << "shape " << int(c.shape) << " frame " << frame;
        }
    }
}

// The room follows the maximum both ways, so a system made with the default thousand and then
// given its own few dozen does not keep the thousand; live particles past a lowered cap go. A
// maximum past what any system may have (a broken record) gets the most there is, not gigabytes.
TEST_F(ParticleSystemTest, RoomIsTheMaximumAfterEverySettingsChange) {
    auto& ps = Burst(40, 5.f);
    struct Step {
        int maxParticles;
        std::size_t room;
        int alive;
    };
    ps.Play();
    Frames(1);
    const auto most = static_cast<std::size_t>(engine::fx::ParticleSystem::kMostParticles);
    // The order matters: the raised maximums come while all 40 are alive, since particles removed
    // by a lower one do not return. No frame runs between steps, so SettingsChanged itself must
    // resize the room and drop the surplus.
    for (const Step& step :
         {Step{64, 64, 40}, Step{1000, 1000, 40}, Step{std::numeric_limits<int>::max(), most, 40},
          Step{24, 24, 24}, Step{0, 0, 0}, Step{-5, 0, 0}}) {
        ps.settings().maxParticles = step.maxParticles;
        ps.SettingsChanged();
        EXPECT_EQ(ps.particleRoom(), step.room) << "max " << step.maxParticles;
        EXPECT_EQ(ps.particleCount(), step.alive) << "max " << step.maxParticles;
    }
}

TEST_F(ParticleSystemTest, SteadyStateFramesAllocateNothing) {
    for (int i = 0; i < 4; ++i) {
        auto& ps = Burst(50, 0.5f);
        ps.settings().looping = true;
        ps.settings().rateOverTime = 100.f;
        ps.settings().maxParticles = 80;  // the cap is reached, so spawning is refused too
        ps.SettingsChanged();
        ps.Play();
    }
    // Two seconds are four full cycles. Each asks for 50 from the burst and 50 from the rate, more
    // than the cap of 80, so the storage has reached its full use before counting starts.
    Frames(120);
    const auto before = tavrin::test::AllocationCount();
    Frames(300);
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
}

}  // namespace
