/*
 * Checks the easing curves by calling Evaluate, which maps progress to an eased value. A table
 * pins single points of the curves with default parameters, and a loop over the whole enum pins
 * both ends. Lowest and Highest sample a curve finely so that the Back and Elastic tests can see
 * how EaseParams change its swing. The last test takes the curve names through ParseEase and back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/tween/ease.h"

namespace {

using engine::tween::Ease;
using engine::tween::EaseParams;
using engine::tween::Evaluate;

// One point of a curve with default parameters. An InOut curve runs its In half at double speed
// and half height, so InOutQuad at 0.25 gives 0.5 * 0.5 * 0.5 = 0.125.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Each row of the table below becomes a test of its own.
class EaseValues : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseValues, MatchesTheCurveAtKeyPoints) {
    const EasePoint& c = GetParam();
    // The message names the curve because the generated test names carry just an index.
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << engine::tween::EaseName(c.ease) << " at " << c.t;
}

// Midpoints and quarter points of the standard curves; the symmetric InOut curves pass 0.5 at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(EasePoint{Ease::Linear, 0.25f, 0.25f}, EasePoint{Ease::InSine, 0.5f, 0.29289f},
                      EasePoint{Ease::OutSine, 0.5f, 0.70711f}, EasePoint{Ease::InOutSine, 0.25f, 0.14645f},
                      EasePoint{Ease::InOutSine, 0.5f, 0.5f}, EasePoint{Ease::InQuad, 0.5f, 0.25f},
                      EasePoint{Ease::OutQuad, 0.5f, 0.75f}, EasePoint{Ease::InOutQuad, 0.25f, 0.125f},
                      EasePoint{Ease::InOutQuad, 0.75f, 0.875f}, EasePoint{Ease::InCubic, 0.5f, 0.125f},
                      EasePoint{Ease::OutCubic, 0.5f, 0.875f}, EasePoint{Ease::InOutCubic, 0.25f, 0.0625f},
                      EasePoint{Ease::InOutCubic, 0.5f, 0.5f}, EasePoint{Ease::InCirc, 0.5f, 0.13397f},
                      EasePoint{Ease::OutCirc, 0.5f, 0.86603f}, EasePoint{Ease::InOutCirc, 0.5f, 0.5f},
                      EasePoint{Ease::InBack, 0.5f, -0.08770f}, EasePoint{Ease::OutBack, 0.5f, 1.08770f},
                      EasePoint{Ease::InOutBack, 0.5f, 0.5f}, EasePoint{Ease::InElastic, 0.5f, -0.01563f},
                      EasePoint{Ease::OutElastic, 0.5f, 1.01563f}, EasePoint{Ease::InOutElastic, 0.5f, 0.5f},
                      EasePoint{Ease::OutBounce, 0.5f, 0.76563f}, EasePoint{Ease::InBounce, 0.5f, 0.23438f},
                      EasePoint{Ease::InOutBounce, 0.25f, 0.11719f},
                      // Outside [0, 1] the progress is clamped first.
                      EasePoint{Ease::OutBack, -0.5f, 0.f}, EasePoint{Ease::InElastic, 1.5f, 1.f}));

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Relies on the Ease values running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < engine::tween::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(e, 0.f), 0.f) << engine::tween::EaseName(e);
        // Compared exactly: a curve ending at 0.99999 fails here.
        EXPECT_EQ(Evaluate(e, 1.f), 1.f) << engine::tween::EaseName(e);
    }
}

// Extremes over a fine sampling, to see how far a curve swings past its ends.
float Lowest(Ease e, const EaseParams& p) {
    // The sampling includes t = 1, where a curve is 1, so this start value can't hide a higher
    // minimum.
    float m = 1.f;
    // 1001 samples, both ends included. The true extreme may lie between two of them, hence the
    // tolerance in the callers.
    for (int i = 0; i <= 1000; ++i) m = std::min(m, Evaluate(e, static_cast<float>(i) / 1000.f, p));
    return m;
}
float Highest(Ease e, const EaseParams& p) {
    // Mirrors Lowest: the sample at t = 0 is 0, so the result is at least that.
    float m = 0.f;
    for (int i = 0; i <= 1000; ++i) m = std::max(m, Evaluate(e, static_cast<float>(i) / 1000.f, p));
    return m;
}

TEST(Ease, BackOvershootsByItsParameter) {
    // The usual overshoot dips about 10 %; zero overshoot never leaves [0, 1]; more goes further.
    EXPECT_NEAR(Lowest(Ease::InBack, {}), -0.1f, 0.001f);
    EXPECT_NEAR(Highest(Ease::OutBack, {}), 1.1f, 0.001f);
    EXPECT_GE(Lowest(Ease::InBack, EaseParams::Back(0.f)), 0.f);
    EXPECT_LT(Lowest(Ease::InBack, EaseParams::Back(3.f)), -0.2f);
    // InOutBack swings out at both ends, below 0 in its first half and above 1 in its second.
    EXPECT_LT(Lowest(Ease::InOutBack, {}), 0.f);
    EXPECT_GT(Highest(Ease::InOutBack, {}), 1.f);
}

TEST(Ease, ElasticSwingsPastOneAndAmplitudeBelowOneActsAsOne) {
    EXPECT_GT(Highest(Ease::OutElastic, {}), 1.3f);
    EXPECT_LT(Lowest(Ease::InElastic, {}), -0.3f);
    for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
        // Both sides use the same period, so an amplitude of 0 has to act exactly like 1.
        EXPECT_FLOAT_EQ(Evaluate(Ease::OutElastic, t, EaseParams::Elastic(0.f, 1.f)),
                        Evaluate(Ease::OutElastic, t, EaseParams::Elastic(1.f, 1.f)));
        // Holds only if the default parameters act as amplitude 1 and period 0.3.
        EXPECT_FLOAT_EQ(Evaluate(Ease::InElastic, t, EaseParams::Elastic(0.5f, 0.3f)),
                        Evaluate(Ease::InElastic, t, {}));
    }
    // A larger amplitude swings higher; a longer period swings fewer times.
    EXPECT_GT(Highest(Ease::OutElastic, EaseParams::Elastic(2.f, 0.3f)), Highest(Ease::OutElastic, {}));
    // The amplitude is 1 here, so the difference from the default comes from the period.
    EXPECT_NE(Evaluate(Ease::OutElastic, 0.3f, EaseParams::Elastic(1.f, 1.f)),
              Evaluate(Ease::OutElastic, 0.3f));
}

TEST(Ease, NamesRoundTripAndParseIgnoringCase) {
    for (int i = 0; i < engine::tween::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        // ParseEase returns an optional; an empty one compares unequal to e and fails too.
        EXPECT_EQ(engine::tween::ParseEase(engine::tween::EaseName(e)), e);
    }
    EXPECT_EQ(engine::tween::ParseEase("outback"), Ease::OutBack);
    EXPECT_EQ(engine::tween::ParseEase("INOUTSINE"), Ease::InOutSine);
    // One letter too many is refused, so a matching prefix is not enough.
    EXPECT_FALSE(engine::tween::ParseEase("OutBackk").has_value());
    EXPECT_FALSE(engine::tween::ParseEase("").has_value());
}

}  // namespace
