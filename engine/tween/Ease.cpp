/*
 * Turns a normalised time into an eased progress value. Evaluate settles the end points and
 * out-of-range input itself and passes the rest to Curve, which picks a formula in double
 * precision. The piecewise in-out curves switch formula at t = 0.5, where both halves give 0.5. No
 * state is kept between calls.
 */
#include "tween/Ease.h"

#include <cmath>

namespace tn {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
constexpr double kElasticPeriod = 0.3;

// Four parabolas of equal curvature, shifted so that neighbours meet at 1. At t = 1/2.75 the first
// gives 7.5625 / 7.5625 = 1, and the second gives 7.5625 * (0.5/2.75)^2 + 0.75 = 0.25 + 0.75 = 1.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double InElastic(double t, double period) {
    // The quarter-period shift puts the sine at -1 when t = 1, so the curve ends on 1. At t = 0
    // with period 0.3 the formula gives about -0.0005, not 0, so the exact start has to come from
    // Evaluate.
    const double s = period / 4;
    return -std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / period);
}

double OutElastic(double t, double period) {
    const double s = period / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

double InPow(double t, int p) { return std::pow(t, p); }
double OutPow(double t, int p) { return 1 - std::pow(1 - t, p); }
double InOutPow(double t, int p) {
    // The factor 2^(p-1) makes the halves meet: for p = 3 and t = 0.5 the first form gives 4 *
    // 0.125 = 0.5 and the second 1 - 1/2 = 0.5.
    return t < 0.5 ? std::pow(2.0, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

double Curve(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        case Ease::InExpo: return std::pow(2.0, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        // The subtracted square term wins early on, so the curve dips to about -0.1 near t = 0.42
        // before it rises.
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const double u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const double u = 2 * t;
            if (t < 0.5) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            const double v = u - 2;
            return (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) / 2;
        }
        case Ease::InElastic: return InElastic(t, kElasticPeriod);
        case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic: {
            const double p = kElasticPeriod * 1.5;
            return t < 0.5 ? InElastic(2 * t, p) / 2 : OutElastic(2 * t - 1, p) / 2 + 0.5;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached for a value outside the enumerators, which is then treated as linear.
    return t;
}

} // namespace

// NaN fails the test t > 0 and so gives 0. InCirc also relies on the upper limit, since t above 1
// would put a negative number under its square root.
float Evaluate(Ease ease, float t) {
    // The end points are exact so a finished tween lands on its end value, not next to it.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(Curve(ease, t));
}

// The names must stay in the enum's order, because the enum value is the index.
const char* EaseName(Ease ease) {
    static const char* const names[kEaseCount] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
    };
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? names[i] : "?";
}

} // namespace tn
