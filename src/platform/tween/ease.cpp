/*
 * Works out the eases that the header's inline EaseValue passes on. EaseCurve picks a formula by
 * ease, and small helpers build the in, out and in-out forms from one base shape by mirroring it.
 * It relies on EaseValue having clamped t and answered the exact ends, because some formulas only
 * come close to 0 or 1 there.
 */
#include "platform/tween/ease.h"

#include <cmath>

#include "platform/core/math.h"

namespace engine {

namespace {

constexpr float kHalfPi = Mathf::PI / 2;

// Four parabolas that meet at height 1: at t = 1/d the first gives 7.5625 / 2.75² = 1. The later
// ones dip to 0.75, 0.9375 and 0.984375, so each bounce is shallower.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InPower(float t, int power) {
    float v = 1;
    for (int i = 0; i < power; ++i) v *= t;
    return v;
}
// The out form is the in form turned around both axes: run from the end and subtracted from 1.
float OutPower(float t, int power) { return 1 - InPower(1 - t, power); }
float InOutPower(float t, int power) {
    // Each half runs the in curve at double speed and half height: with power 2, t = 0.25 gives
    // 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? InPower(2 * t, power) / 2 : 1 - InPower(2 - 2 * t, power) / 2;
}

float Elastic(float t) {
    // One period is 0.3 of the tween; the swing dies off exponentially.
    constexpr float c = 2 * Mathf::PI / 3;
    // The 10.75 sets the phase so that t = 1 gives -sin(-90°) = 1.
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
}

}  // namespace

namespace detail {

float EaseCurve(Ease ease, float t, float overshoot) {
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear:
        case Ease::InQuad:
        // EaseValue computes these three itself. Sending it any other ease from here would recurse
        // without end, since its default case calls this function.
        case Ease::OutQuad: return EaseValue(ease, t, overshoot);  // the header's
        case Ease::InSine: return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1) / 2;
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // Near t = 0 this is about 2^-10, roughly 0.001, not 0; EaseValue returns the exact 0.
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        // Dips below 0 first: with the default overshoot, t = 0.5 gives about -0.088.
        case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half has half the height, so the overshoot is enlarged; both halves give 0.5 at
            // the middle whatever k is.
            float k = s * 1.525f;
            float u = 2 * t;
            if (u < 1) return u * u * ((k + 1) * u - k) / 2;
            u -= 2;
            return (u * u * ((k + 1) * u + k) + 2) / 2;
        }
        case Ease::InElastic: return Elastic(t);
        case Ease::OutElastic: return 1 - Elastic(1 - t);
        case Ease::InOutElastic: return t < 0.5f ? Elastic(2 * t) / 2 : 1 - Elastic(2 - 2 * t) / 2;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;  // an unknown number from authored data eases linearly
}

}  // namespace detail

}  // namespace engine
