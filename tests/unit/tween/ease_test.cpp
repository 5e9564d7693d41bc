// Eases at their key points and authored curves evaluated as Hermite splines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, KeyPointsMatchTheirCurves) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        // Back eases swing past the ends by about 10%.
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first landing
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1 + std::pow(2.0f, -5.0f) * std::sin((5 - 0.75f) * 2 * 3.14159265f / 3)},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsProgress) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(EaseValue(ease, 0), 0.0f) << e;
        EXPECT_EQ(EaseValue(ease, 1), 1.0f) << e;
        EXPECT_EQ(EaseValue(ease, -2), 0.0f) << e;
        EXPECT_EQ(EaseValue(ease, 3), 1.0f) << e;
        EXPECT_FALSE(std::isnan(EaseValue(ease, 0.37f))) << e;
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(EaseTest, OvershootShapesTheBackEases) {
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0), 0.875f, 1e-6f);  // no overshoot: an out-cubic
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 3), EaseValue(Ease::OutBack, 0.7f));
}

TEST(AnimationCurveTest, HermiteSegmentsFollowValuesAndTangents) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-6f);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);  // flat ends: 3u^2 - 2u^3
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);

    // Three keys; the middle one with a steep slope on both sides.
    AnimationCurve bump({{0, 0, 0, 0}, {1, 1, 2, 2}, {2, 0, 0, 0}});
    EXPECT_NEAR(bump.Evaluate(1), 1.0f, 1e-6f);
    // Segment 1..2 at u = 0.5: h00*1 + h10*1*2 + h01*0 + h11*0 = 0.5 + 0.25.
    EXPECT_NEAR(bump.Evaluate(1.5f), 0.75f, 1e-6f);

    // Outside the keys the end values hold; an infinite slope holds until the next key.
    EXPECT_EQ(line.Evaluate(-1), 0.0f);
    EXPECT_EQ(line.Evaluate(9), 4.0f);
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve stepped({{0, 1, 0, inf}, {1, 5, inf, 0}});
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndProgressSpansTheKeys) {
    AnimationCurve curve;
    curve.AddKey({4, 8, 2, 2});
    curve.AddKey({2, 4, 2, 2});
    ASSERT_EQ(curve.keys.size(), 2u);
    EXPECT_EQ(curve.keys[0].time, 2.0f);
    // As an ease, progress 0..1 runs over the keys' own time span (2..4 here).
    EXPECT_NEAR(curve.EvaluateProgress(0.5f), 6.0f, 1e-6f);
    EXPECT_EQ(AnimationCurve().EvaluateProgress(0.3f), 0.3f);  // empty: straight
}

}  // namespace
