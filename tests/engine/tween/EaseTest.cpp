/*
 * Checks the easing curves at their two ends, at the midpoint and outside the range 0 to 1, and
 * then the conversion between curves and their names. The loops run over the enum up to Count, so
 * a curve added before Count is covered without a change here.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using wh::Ease;

TEST(Ease, EndsAreExactForEveryCurve) {
    for (int i = 0; i < int(Ease::Count); ++i) {
        Ease e = Ease(i);
        EXPECT_FLOAT_EQ(wh::EvaluateEase(e, 0), 0) << wh::EaseName(e);
        EXPECT_FLOAT_EQ(wh::EvaluateEase(e, 1), 1) << wh::EaseName(e);
    }
}

TEST(Ease, MidpointTable) {
    struct Case {
        Ease ease;
        float mid;
    };
    // The midpoint tells the curve families apart: 0.5 squared is 0.25 for InQuad, and OutQuad
    // mirrors it to 0.75. Unset gives the same 0.75.
    const Case cases[] = {
        {Ease::Linear, 0.5f},       {Ease::Unset, 0.75f},          {Ease::InSine, 0.29289f},
        {Ease::OutSine, 0.70711f},  {Ease::InOutSine, 0.5f},       {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},     {Ease::InOutQuad, 0.5f},       {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
        {Ease::InQuint, 0.03125f},  {Ease::OutQuint, 0.96875f},    {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},  {Ease::InOutExpo, 0.5f},       {Ease::InCirc, 0.13397f},
        {Ease::OutCirc, 0.86603f},  {Ease::InBack, -0.08770f},     {Ease::OutBack, 1.08770f},
        {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.23438f},    {Ease::OutBounce, 0.76563f},
        {Ease::InOutBounce, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(wh::EvaluateEase(c.ease, 0.5f), c.mid, 1e-4) << wh::EaseName(c.ease);
}

// Time is clamped before the curve counts, so even OutBack, which overshoots on its way, gives
// exactly 0 and 1 here. NaN is treated as the start.
TEST(Ease, OutOfRangeAndNaNAreClamped) {
    EXPECT_EQ(wh::EvaluateEase(Ease::OutBack, -3), 0);
    EXPECT_EQ(wh::EvaluateEase(Ease::OutBack, 7), 1);
    EXPECT_EQ(wh::EvaluateEase(Ease::InQuad, std::nanf("")), 0);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < int(Ease::Count); ++i) {
        Ease out = Ease::Linear;
        // The return value is asserted first, because out begins as Linear and would match that
        // curve even if nothing were written.
        ASSERT_TRUE(wh::ParseEase(wh::EaseName(Ease(i)), out));
        EXPECT_EQ(out, Ease(i));
    }
    Ease keep = Ease::InBack;
    EXPECT_FALSE(wh::ParseEase("Wobbly", keep));
    EXPECT_EQ(keep, Ease::InBack);
}
