#pragma once
// An authored curve: keyframes joined by cubic Hermite segments, each key with its own in and out
// slope. Used as a custom ease (a loading bar that starts slow and rushes the end, say).
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key; an infinite slope holds the value until the next key

    template <class V> static void Describe(V& v) {
        v.Field("time", &Keyframe::time);
        v.Field("value", &Keyframe::value);
        v.Field("inTangent", &Keyframe::inTangent);
        v.Field("outTangent", &Keyframe::outTangent);
    }
};

class AnimationCurve {
public:
    // Keys in time order; AddKey keeps them so.
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat ends: slow out, fast middle, slow in.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    void AddKey(Keyframe key);
    bool empty() const { return keys.empty(); }

    // The value at `time`; before the first key it holds the first value, after the last the last.
    // An empty curve reads 0.
    float Evaluate(float time) const;
    // The curve stretched over [0, 1]: `progress` 0 is its first key's time and 1 its last's. This is
    // how a tween uses a curve as its ease, whatever time span the curve was authored over. An empty
    // curve is a straight line, so a tween given one still moves.
    float EvaluateProgress(float progress) const;

    template <class V> static void Describe(V& v) { v.Field("keys", &AnimationCurve::keys); }
};

}  // namespace engine
