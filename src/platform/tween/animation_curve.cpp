/*
 * Builds keyframe curves and evaluates them. Evaluate finds the segment around a time and blends
 * its two keys with the cubic Hermite weights; EvaluateProgress maps 0 to 1 onto the curve's time
 * span and then calls it.
 */
#include "platform/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time have no slope; 0 avoids dividing by zero.
    float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // A key whose time is already taken goes after the existing one, which makes a step at that
    // time.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // A linear scan: authored curves have a handful of keys, and it stays well defined even if
    // loaded keys are out of order.
    size_t next = 1;
    while (next + 1 < keys.size() && keys[next].time < time) ++next;
    const Keyframe& a = keys[next - 1];
    const Keyframe& b = keys[next];
    float span = b.time - a.time;
    // Keys that share a time would divide by zero below.
    if (span <= 0) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float u = (time - a.time) / span;
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = -2 * u3 + 3 * u2;
    float h11 = u3 - u2;
    // Slopes are per unit of time, so `span` scales them to the segment: Linear(0, 0, 2, 10) has
    // slope 5 and gives 5 at time 1.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float AnimationCurve::EvaluateProgress(float progress) const {
    if (keys.empty()) return progress;
    float first = keys.front().time, last = keys.back().time;
    return Evaluate(first + (last - first) * progress);
}

}  // namespace engine
