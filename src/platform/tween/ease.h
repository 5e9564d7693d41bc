#pragma once
// Easing: how a tween's progress (0 at its start, 1 at its end) maps to how far its value has gone.
// The curves are the usual Penner set; Back and Elastic eases leave [0, 1] on purpose.
#include <cstdint>

namespace engine {

// Authored data stores these by number: append new members, never reorder.
enum class Ease : int32_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InBack = 22,
    OutBack = 23,
    InOutBack = 24,
    InElastic = 25,
    OutElastic = 26,
    InOutElastic = 27,
    InBounce = 28,
    OutBounce = 29,
    InOutBounce = 30,
};

// What a tween uses when its caller names no ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the Back eases swing past their ends (about 10%).
inline constexpr float kDefaultOvershoot = 1.70158f;

namespace detail {
// The eases EaseValue does not work out itself, for t strictly inside (0, 1).
float EaseCurve(Ease ease, float t, float overshoot);
}  // namespace detail

// The eased progress for `t` in [0, 1] (values outside are clamped). `overshoot` shapes the Back eases only.
// Inline for the eases nearly every tween uses (out-quad is the default), which every tween step asks for.
inline float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // The exact ends, so a finished tween lands on its value whatever the curve's rounding.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        default: return detail::EaseCurve(ease, t, overshoot);
    }
}

}  // namespace engine
