/*
 * Checks the arithmetic of a speed multiplier that drifts between two bounds, and of the helpers
 * that keep slopes and angles finite. The multiplier tests build their own object from a settings
 * record, write its public value and direction fields to set a starting point, then read the
 * outcome through GetValue. Nothing carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include "game/racers/character/movement_math.h"
#include "game/racers/character/speed_modification.h"

namespace {

using Tavrin::Application::Entities::SpeedModification;
namespace Movement = Tavrin::Application::Entities::Movement;

// Bounds [0.5, 2], +3 per second accelerating, -4 per second decelerating.
SpeedModification Make() {
    Tavrin::Application::Settings::SpeedModificationSettings t;
    t.defaultMaxValue = 2.f;
    t.defaultMinValue = 0.5f;
    t.acceleration = 3.f;
    // Given as a positive rate; the update subtracts it.
    t.deacceleration = 4.f;
    return SpeedModification(t);
}

TEST(MovementSpeedModification, StartsAtZeroWithTheTemplatesBounds) {
    const SpeedModification m = Make();
    EXPECT_EQ(m.maxValue, 2.f);
    EXPECT_EQ(m.minValue, 0.5f);
    EXPECT_FALSE(m.isAccelerate);
    EXPECT_EQ(m.GetValue(), 0.f) << "below its minimum until the first update";
}

TEST(MovementSpeedModification, UpdateMovesByRateTimesDtTimesFactorThenClamps) {
    struct Case {
        const char* name;
        float start;
        bool accelerate;
        float dt, factor;
        float expected;
    };
    // The clamp runs after the step: 1.9 + 0.3 = 2.2 is cut to 2, and 0.6 - 0.4 = 0.2 is raised to
    // 0.5. A factor of 0 cancels the step and leaves the clamp alone to act.
    const Case cases[] = {
        {"accelerating", 1.f, true, 0.1f, 1.f, 1.3f},            // 1 + 3 × 0.1
        {"decelerating", 1.f, false, 0.1f, 1.f, 0.6f},           // 1 - 4 × 0.1
        {"factor scales the step", 1.f, true, 0.1f, 2.f, 1.6f},  // 1 + 3 × 0.1 × 2
        {"clamped to the maximum", 1.9f, true, 0.1f, 1.f, 2.f},
        {"clamped to the minimum", 0.6f, false, 0.1f, 1.f, 0.5f},
        {"factor 0 only clamps: from below", 0.f, true, 0.1f, 0.f, 0.5f},
        {"factor 0 only clamps: from above", 3.f, false, 0.1f, 0.f, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpeedModification m = Make();
        m.currentValue = c.start;
        m.isAccelerate = c.accelerate;
        m.UpdateValue(c.dt, c.factor);
        EXPECT_NEAR(m.GetValue(), c.expected, 1e-6f);
    }
}

TEST(MovementSpeedModification, LerpClampsItsFactorAndResetForgetsDirectionAndValue) {
    SpeedModification m = Make();
    m.currentValue = 0.f;
    m.LerpValue(1.f, 0.25f);
    EXPECT_FLOAT_EQ(m.GetValue(), 0.25f);
    // Continues from the 0.25 left by the previous lerp.
    m.LerpValue(10.f, 7.f);
    EXPECT_FLOAT_EQ(m.GetValue(), 10.f) << "factor above 1 counts as 1; lerp does not clamp to bounds";
    // An unclamped factor of -1 would extrapolate away from the target, to 10 + (-15) × (-1) = 25.
    m.LerpValue(-5.f, -1.f);
    EXPECT_FLOAT_EQ(m.GetValue(), 10.f) << "negative factor counts as 0";

    m.SetMaxValue();
    EXPECT_EQ(m.GetValue(), 2.f);
    // Set to true first, so that the check after the reset can fail.
    m.isAccelerate = true;
    m.Reset();
    EXPECT_FALSE(m.isAccelerate);
    EXPECT_EQ(m.GetValue(), 0.f);
}

// With crossed bounds the order of the clamp shows: raising to 3 and then cutting to 1 gives 1,
// the other order would give 3.
TEST(MovementSpeedModification, ATemplateWithMinimumAboveMaximumClampsToTheMaximum) {
    Tavrin::Application::Settings::SpeedModificationSettings t;
    t.defaultMaxValue = 1.f;
    t.defaultMinValue = 3.f;
    SpeedModification m(t);
    m.UpdateValue(0.1f, 1.f);
    EXPECT_EQ(m.GetValue(), 1.f);
}

TEST(MovementMath, DivisorsAndAnglesStayFiniteAtTheirEdges) {
    EXPECT_EQ(Movement::FloorCosine(0.f), Movement::kMinCosine);
    EXPECT_EQ(Movement::FloorCosine(-1.f), Movement::kMinCosine);
    EXPECT_EQ(Movement::FloorCosine(0.5f), 0.5f);
    EXPECT_EQ(Movement::Sign(0.f), 1.f);
    EXPECT_EQ(Movement::Angle({0, 0, 0}, {0, 0, 1}), 0.f) << "no direction: no angle";
    EXPECT_NEAR(Movement::Angle({0, 1, 0}, {0, 1, 1}), 45.f, 1e-4f);
    EXPECT_NEAR(Movement::SlopeTangent({0, 1, 1}), 1.f, 1e-5f) << "45°: one up per one along";
    EXPECT_NEAR(Movement::SlopeTangent({0, 0, 1}), 1.f / Movement::kMinCosine, 1e-3f) << "a wall: floored";
    // The raw difference of -340 wraps to +20, and half of it is added to 350; the result is not
    // folded back to 0.
    EXPECT_NEAR(Movement::LerpAngle(350.f, 10.f, 0.5f), 360.f, 1e-4f) << "the short way across 0";
    EXPECT_NEAR(Movement::LerpAngle(10.f, -30.f, 0.25f), 0.f, 1e-4f);
}

}  // namespace
