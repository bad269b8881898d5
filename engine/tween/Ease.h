#pragma once
// Easing curves as pure functions of normalised time t in [0, 1] (the classic Penner set).
// Every curve maps 0 to exactly 0 and 1 to exactly 1; Back and Elastic leave [0, 1] in between.
namespace tn {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t outside [0, 1] is clamped. Back overshoots by 1.70158; Elastic has period 0.3 (1.5 times that for
// the in-out curve, whose halves each run at double speed).
float Evaluate(Ease ease, float t);

// "OutQuad" and so on, for logs and test names.
const char* EaseName(Ease ease);

} // namespace tn
