/*
 * Checks the easing curves as plain functions of a time from 0 to 1, with no engine running. One
 * group of tests compares Evaluate with exact end points and hand-computed values. The other
 * sweeps curves to test how In, Out and InOut relate, and that they stay in range, rise steadily
 * and have no gaps. The sweeps over every curve build their list from kEaseCount, while the family
 * table and the two classifiers, Overshoots and Bounces, are written by hand and decide which
 * rules apply to which curve.
 */
#include "tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tn;

namespace {

// Casts 0 to kEaseCount - 1 to Ease, so the enumerators must be contiguous from 0. A new curve
// inside that range is picked up by the end point and range tests without any change here.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = 0; i < kEaseCount; ++i) all.push_back(static_cast<Ease>(i));
    return all;
}

// In, Out and InOut of one family.
struct Family {
    Ease in, out, inOut;
};
// Linear has no In, Out or InOut form, so it has no row. A new family needs its own row, or the
// symmetry test passes without looking at it.
const Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},          {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},       {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},          {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

// A curve listed here must leave [0, 1] by more than 0.01, and one not listed must stay inside, so
// a wrong entry fails the range test either way.
bool Overshoots(Ease e) {
    return e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack || e == Ease::InElastic ||
           e == Ease::OutElastic || e == Ease::InOutElastic;
}
bool Bounces(Ease e) { return e == Ease::InBounce || e == Ease::OutBounce || e == Ease::InOutBounce; }

} // namespace

// The comparison is exact because a finished tween has to land on its end value, not a rounding
// error away from it.
TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : AllEases()) {
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        // Outside [0, 1] the curve holds its end points.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << EaseName(e);
    }
}

TEST(TweenEase, KnownValues) {
    struct Case { Ease ease; float t; float value; };
    // Each InOut curve squeezes its In curve into the first half: InOutQuad at 0.25 is InQuad(0.5)
    // / 2 = 0.125. The second half mirrors it: InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutElastic, 0.15f, 1.0f + std::pow(2.0f, -1.5f)},  // first crest of period 0.3
        {Ease::InElastic, 0.85f, -std::pow(2.0f, -1.5f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first landing
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 2e-5f) << EaseName(c.ease) << " at " << c.t;
}

// Out is In turned by half a turn: OutQuad(0.25) = 1 - InQuad(0.75) = 1 - 0.5625 = 0.4375.
TEST(TweenEase, OutMirrorsInAndInOutIsPointSymmetric) {
    for (const Family& f : kFamilies) {
        for (int i = 1; i < 100; ++i) {
            const float t = static_cast<float>(i) / 100.0f;
            EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f) << EaseName(f.out) << " at " << t;
            EXPECT_NEAR(Evaluate(f.inOut, t) + Evaluate(f.inOut, 1.0f - t), 1.0f, 1e-5f) << EaseName(f.inOut) << " at " << t;
        }
        EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f) << EaseName(f.inOut);
    }
}

TEST(TweenEase, RangeMonotonyAndContinuity) {
    for (Ease e : AllEases()) {
        // lo and hi start at the ends of the normal range, so they move only when a sample falls
        // outside it.
        float lo = 0, hi = 1, prev = 0, maxJump = 0;
        bool monotonic = true;
        for (int i = 1; i <= 10000; ++i) {
            const float v = Evaluate(e, static_cast<float>(i) / 10000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // The slack of 1e-6 keeps float rounding on flat stretches from counting as a fall.
            if (v < prev - 1e-6f) monotonic = false;
            maxJump = std::max(maxJump, std::fabs(v - prev));
            prev = v;
        }
        // Piecewise curves must join up: no step larger than the steepest curve allows (Circ's vertical
        // tangent gives the largest, about 0.014).
        EXPECT_LT(maxJump, 0.02f) << EaseName(e);
        if (Overshoots(e)) {
            EXPECT_TRUE(lo < -0.01f || hi > 1.01f) << EaseName(e) << " should leave [0, 1]";
        } else {
            EXPECT_GE(lo, 0.0f) << EaseName(e);
            EXPECT_LE(hi, 1.0f) << EaseName(e);
            // Bounce curves fall back between landings, so they are held to the range but not to
            // steady growth.
            if (!Bounces(e)) {
                EXPECT_TRUE(monotonic) << EaseName(e);
            }
        }
    }
    // The direction of the overshoot: In curves dip below the start, Out curves pass the end.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
}
