/*
 * Implements the Tween handle: factories create a record in the TweenSystem and fill it in, and
 * the chained setters and controls look that record up again from the handle. A record is split
 * into a TweenCore and a TweenExtras, and each kind of tween uses its own fields of them. Nothing
 * is animated here; the system steps the records. A setter called on a handle whose tween is not
 * found changes nothing and returns the handle, so a chain can go on after a factory has refused
 * its arguments.
 */
#include "platform/tween/tween.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_system.h"

namespace engine {

using detail::TweenCore;
using detail::TweenExtras;
using detail::TweenKind;
using detail::TweenPhase;
using detail::Vec4;

namespace {

TweenSystem& System() { return TweenSystem::Get(); }
constexpr uint32_t kNone = TweenSystem::kNone;

Vec4 V(Vector3 v) { return {v.x, v.y, v.z, 0}; }

// Shared start of the transform factories; `what` only names the caller in the error. On a null
// target it returns an empty handle, so callers that fill in more must look the tween up first.
Tween TransformTween(const char* what, TweenKind kind, Transform* target, Vec4 to, float seconds) {
    if (target == nullptr) {
        Log::Error("Tween::", what, ": no transform to animate");
        return {};
    }
    Tween handle = System().Create(kind, target, seconds);
    // Find goes unchecked because the tween was created just above.
    TweenCore& c = System().Core(System().Find(handle));
    // Keeps the transform's id rather than its pointer in the core.
    c.v.transform = target->id();
    c.v.to = to;
    return handle;
}

// The setter of a value tween of type T, begun empty by Create.
template <class T> std::function<void(T)>& SetterOf(TweenCore& c, TweenExtras& x) {
    // Float and int setters sit in the core, vector and colour setters in the extras. Another
    // value type needs its own branch here and in SetEnd, and a TweenKind that matches it.
    if constexpr (std::is_same_v<T, float>) return c.n.setFloat;
    if constexpr (std::is_same_v<T, int>) return c.n.setInt;
    if constexpr (std::is_same_v<T, Vector3>) return x.out.setVector;
    if constexpr (std::is_same_v<T, Color>) return x.out.setColour;
}

// The end value of a value tween of type T.
template <class T> void SetEnd(TweenCore& c, Vec4 to) {
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int>)
        c.n.to = to.x;
    else
        c.v.to = to;
}

template <class T>
Tween ValueTween(TweenKind kind, std::function<T()> get, std::function<void(T)> set, Vec4 to, float seconds,
                 const Object* target) {
    // Checked before Create, so a refused call leaves no half-filled tween in the system.
    if (!get || !set) {
        Log::Error("Tween::To: a value tween needs both a getter and a setter");
        return {};
    }
    Tween handle = System().Create(kind, target, seconds);
    const uint32_t index = System().Find(handle);
    TweenCore& c = System().Core(index);
    TweenExtras& x = System().Extras(index);
    SetterOf<T>(c, x) = std::move(set);
    // The getter is stored, not called, so the start value is not read while the tween is being
    // built.
    x.getter = std::move(get);
    SetEnd<T>(c, to);
    return handle;
}

template <class T>
Tween FromToTween(TweenKind kind, float from, float to, float seconds, std::function<void(T)> onValue) {
    // Created without a target, so KillTweensOf cannot reach such a tween until SetTarget gives it
    // one.
    Tween handle = System().Create(kind, nullptr, seconds);
    const uint32_t index = System().Find(handle);
    TweenCore& c = System().Core(index);
    TweenExtras& x = System().Extras(index);
    SetterOf<T>(c, x) = std::move(onValue);
    c.n.from = from;
    c.n.to = to;
    // There is no getter to ask, so the start set above must count as given.
    x.s.startGiven = true;
    return handle;
}

Tween AxisScale(const char* what, uint8_t axis, Transform* target, float to, float seconds) {
    Tween handle = TransformTween(what, TweenKind::ScaleAxis, target, {to, 0, 0, 0}, seconds);
    // The end value travels in x whichever axis is meant; this index, 0 to 2 for X to Z, says
    // where it belongs.
    if (uint32_t i = System().Find(handle); i != kNone) System().Extras(i).s.axis = axis;
    return handle;
}

Tween JumpTween(const char* what, TweenKind kind, Transform* target, Vector3 to, float power, int jumps,
                float seconds) {
    Tween handle = TransformTween(what, kind, target, V(to), seconds);
    if (uint32_t i = System().Find(handle); i != kNone) {
        System().Extras(i).s.power = power;
        // At least one jump: 0 or a negative count becomes 1.
        System().Extras(i).s.count = std::max(jumps, 1);
    }
    return handle;
}

// Runs `change` on the record of `handle`, if it is alive; returns the handle for chaining.
template <class F> Tween Change(Tween handle, F change) {
    // The index and both references are looked up afresh for each change and are meant for this
    // call only, so a handle kept after its tween has ended does no harm.
    if (uint32_t i = System().Find(handle); i != kNone) change(System().Core(i), System().Extras(i), i);
    return handle;
}

// Callbacks sit in the extras; the core keeps a flag per callback so the step need not look there.
using MarkCallback = void (*)(TweenCore&, detail::TweenState&, bool);
Tween SetCallback(Tween handle, std::function<void()> TweenExtras::*slot, MarkCallback mark,
                  std::function<void()> callback) {
    return Change(handle, [&](TweenCore& c, TweenExtras& x, uint32_t) {
        // The flag must be taken before the move below empties `callback`. Passing an empty
        // function clears the flag, which is how a callback is removed.
        mark(c, x.s, static_cast<bool>(callback));
        x.*slot = std::move(callback);
        // Counts every write to a callback slot, clearing included, so a replacement can be
        // noticed even when the flags look the same.
        ++x.callbackWrites;
    });
}

}  // namespace

// ---------------------------------------------------------------- factories

Tween Tween::Move(Transform* target, Vector3 to, float seconds) {
    return TransformTween("Move", TweenKind::Position, target, V(to), seconds);
}
Tween Tween::LocalMove(Transform* target, Vector3 to, float seconds) {
    return TransformTween("LocalMove", TweenKind::LocalPosition, target, V(to), seconds);
}
Tween Tween::Rotate(Transform* target, Vector3 eulerDegrees, float seconds) {
    return TransformTween("Rotate", TweenKind::Rotation, target, V(eulerDegrees), seconds);
}
Tween Tween::Rotate(Transform* target, Quaternion to, float seconds) {
    // The end is stored as Euler degrees, so this overload gives the same kind of tween as the one
    // that takes angles.
    return Rotate(target, to.eulerAngles(), seconds);
}
Tween Tween::LocalRotate(Transform* target, Vector3 eulerDegrees, float seconds) {
    return TransformTween("LocalRotate", TweenKind::LocalRotation, target, V(eulerDegrees), seconds);
}
Tween Tween::LocalRotate(Transform* target, Quaternion to, float seconds) {
    return LocalRotate(target, to.eulerAngles(), seconds);
}
Tween Tween::Scale(Transform* target, Vector3 to, float seconds) {
    return TransformTween("Scale", TweenKind::Scale, target, V(to), seconds);
}
Tween Tween::Scale(Transform* target, float uniform, float seconds) {
    return Scale(target, Vector3{uniform, uniform, uniform}, seconds);
}
Tween Tween::ScaleX(Transform* target, float to, float seconds) { return AxisScale("ScaleX", 0, target, to, seconds); }
Tween Tween::ScaleY(Transform* target, float to, float seconds) { return AxisScale("ScaleY", 1, target, to, seconds); }
Tween Tween::ScaleZ(Transform* target, float to, float seconds) { return AxisScale("ScaleZ", 2, target, to, seconds); }

Tween Tween::Jump(Transform* target, Vector3 to, float power, int jumps, float seconds) {
    return JumpTween("Jump", TweenKind::Jump, target, to, power, jumps, seconds);
}
Tween Tween::LocalJump(Transform* target, Vector3 to, float power, int jumps, float seconds) {
    return JumpTween("LocalJump", TweenKind::LocalJump, target, to, power, jumps, seconds);
}

// `to` holds the punch vector here, not a final scale. The count and power fields that jumps use
// hold the swings and the elasticity.
Tween Tween::PunchScale(Transform* target, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return Change(TransformTween("PunchScale", TweenKind::PunchScale, target, V(punch), seconds),
                  [&](TweenCore& c, TweenExtras& x, uint32_t) {
                      // The vibrato counts swings per second, so a short punch stays a readable bounce.
                      float swings = static_cast<float>(vibrato) * c.duration;
                      // Rounded to the nearest whole swing and never below one: vibrato 10 over
                      // 0.25 s is 2.5, so 3 swings; over 0.04 s it is 0.4, so 1.
                      x.s.count = std::max(1, static_cast<int>(std::lround(swings)));
                      x.s.power = Mathf::Clamp01(elasticity);
                  });
}

Tween Tween::MakeValue(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                       const Object* target) {
    return ValueTween(TweenKind::Float, std::move(get), std::move(set), {to, 0, 0, 0}, seconds, target);
}
Tween Tween::MakeValue(std::function<int()> get, std::function<void(int)> set, int to, float seconds,
                       const Object* target) {
    // The end value is carried as a float, which holds whole numbers exactly up to 16,777,216
    // either way.
    return ValueTween(TweenKind::Int, std::move(get), std::move(set), {static_cast<float>(to), 0, 0, 0}, seconds,
                      target);
}
Tween Tween::MakeValue(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float seconds,
                       const Object* target) {
    return ValueTween(TweenKind::Vector, std::move(get), std::move(set), V(to), seconds, target);
}
Tween Tween::MakeValue(std::function<Color()> get, std::function<void(Color)> set, Color to, float seconds,
                       const Object* target) {
    return ValueTween(TweenKind::Colour, std::move(get), std::move(set), {to.r, to.g, to.b, to.a}, seconds, target);
}

Tween Tween::Float(float from, float to, float seconds, std::function<void(float)> onValue) {
    return FromToTween<float>(TweenKind::Float, from, to, seconds, std::move(onValue));
}
Tween Tween::Int(int from, int to, float seconds, std::function<void(int)> onValue) {
    // Both ends become floats, with the same limit on exact whole numbers as the getter form.
    return FromToTween<int>(TweenKind::Int, static_cast<float>(from), static_cast<float>(to), seconds,
                            std::move(onValue));
}

// ---------------------------------------------------------------- settings

Tween Tween::SetEase(Ease ease, float overshoot) const {
    return Change(*this, [&](TweenCore& c, TweenExtras& x, uint32_t) {
        c.ease = ease;
        x.s.overshoot = overshoot;
        // The last SetEase wins: a curve set earlier stays stored but is no longer used.
        c.useCurve = false;
    });
}

Tween Tween::SetEase(const AnimationCurve& curve) const {
    return Change(*this, [&](TweenCore& c, TweenExtras& x, uint32_t) {
        // The curve is copied, so the caller may change or drop its own afterwards.
        x.curve = curve;
        c.useCurve = true;
    });
}

Tween Tween::SetDelay(float seconds) const {
    return Change(*this, [&](TweenCore& c, TweenExtras& x, uint32_t) {
        // Negative, infinite and NaN delays all count as none. While the tween waits, the time
        // already spent carries over: a delay of 1 with 0.4 passed has elapsed at -0.6, and
        // changing the delay to 2 moves it to -1.6, leaving 1.6 to wait.
        float delay = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
        // While waiting, elapsed counts up from -delay to 0: keep what has passed.
        if (c.phase == TweenPhase::Waiting) c.elapsed += x.s.delay - delay;
        x.s.delay = delay;
    });
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    return Change(*this, [&](TweenCore& c, TweenExtras& x, uint32_t) {
        // Every negative count is stored as -1, and 0 becomes 1, so a tween plays at least once.
        x.s.loops = loops < 0 ? -1 : std::max(loops, 1);
        c.yoyo = type == LoopType::Yoyo;
    });
}

Tween Tween::SetRelative(bool relative) const {
    return Change(*this, [&](TweenCore&, TweenExtras& x, uint32_t) {
        // Has no effect once the start has been captured, so call it while building the tween.
        if (!x.s.captured) x.s.relative = relative;
    });
}

Tween Tween::SetId(std::string_view id) const {
    // The text is copied, so the view need not outlive the call. It is separate from the number
    // id, and a tween may have both.
    return Change(*this, [&](TweenCore&, TweenExtras& x, uint32_t) { x.id.assign(id); });
}

Tween Tween::SetId(int id) const {
    return Change(*this, [&](TweenCore&, TweenExtras& x, uint32_t) {
        x.intId = id;
        // Any int is a valid id, 0 included, so a flag tells whether one was set.
        x.hasIntId = true;
    });
}

Tween Tween::SetTarget(const Object* target) const {
    return Change(*this, [&](TweenCore& c, TweenExtras&, uint32_t index) {
        // A transform tween finds what it moves by the id stored at creation, so another target
        // would part the object it is listed under from the one it animates.
        if (detail::AnimatesTransform(c.kind))
            Log::Warning("Tween::SetTarget: a transform tween keeps its transform as its target");
        else
            System().SetTarget(index, target);
    });
}

Tween Tween::SetAutoKill(bool autoKill) const {
    return Change(*this, [&](TweenCore&, TweenExtras& x, uint32_t) { x.s.autoKill = autoKill; });
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
    // May be switched at any time, as it only sets a flag in the core.
    return Change(*this, [&](TweenCore& c, TweenExtras&, uint32_t) { c.unscaled = ignore; });
}

Tween Tween::OnStart(std::function<void()> callback) const {
    // The marker lambdas must stay free of captures, since SetCallback takes them as plain
    // function pointers.
    return SetCallback(*this, &TweenExtras::onStart,
                       [](TweenCore&, detail::TweenState& s, bool on) { s.hasOnStart = on; }, std::move(callback));
}
Tween Tween::OnUpdate(std::function<void()> callback) const {
    // This flag is in the core, unlike the other three, which are in the extras' state.
    return SetCallback(*this, &TweenExtras::onUpdate,
                       [](TweenCore& c, detail::TweenState&, bool on) { c.hasOnUpdate = on; }, std::move(callback));
}
Tween Tween::OnStepComplete(std::function<void()> callback) const {
    return SetCallback(*this, &TweenExtras::onStepComplete,
                       [](TweenCore&, detail::TweenState& s, bool on) { s.hasOnStepComplete = on; },
                       std::move(callback));
}
Tween Tween::OnComplete(std::function<void()> callback) const {
    return SetCallback(*this, &TweenExtras::onComplete,
                       [](TweenCore&, detail::TweenState& s, bool on) { s.hasOnComplete = on; },
                       std::move(callback));
}

// ---------------------------------------------------------------- control

void Tween::Kill(bool complete) const {
    if (uint32_t i = System().Find(*this); i != kNone) System().Kill(i, complete);
}

void Tween::Complete() const {
    if (uint32_t i = System().Find(*this); i != kNone) System().Complete(i);
}

void Tween::Pause() const {
    // Only the flag changes; the elapsed time and phase stay, so Play goes on from the same point.
    Change(*this, [](TweenCore& c, TweenExtras&, uint32_t) { c.paused = true; });
}

void Tween::Play() const {
    // Does not revive a finished tween; use Restart for that.
    Change(*this, [](TweenCore& c, TweenExtras&, uint32_t) { c.paused = false; });
}

void Tween::Restart() const {
    if (uint32_t i = System().Find(*this); i != kNone) System().Restart(i);
}

// True for any tween the system still holds, even one that is paused or finished.
bool Tween::IsActive() const { return System().Find(*this) != kNone; }

bool Tween::IsPlaying() const {
    uint32_t i = System().Find(*this);
    if (i == kNone) return false;
    const TweenCore& c = System().Core(i);
    // A tween still waiting out its delay counts as playing.
    return !c.paused && c.phase != TweenPhase::Finished;
}

// ---------------------------------------------------------------- all tweens

int Tween::KillTweensOf(const Object* target, bool complete) {
    // Null matches nothing, so a call with a missing object leaves the tweens that have no target
    // alone.
    return target == nullptr ? 0 : System().KillTweensOf(target, complete);
}

int Tween::KillById(std::string_view id, bool complete) {
    // An empty id would otherwise match every tween whose text id is empty.
    if (id.empty()) return 0;
    return System().KillWhere([id](const TweenCore&, const TweenExtras& x) { return x.id == id; }, complete);
}

int Tween::KillById(int id, bool complete) {
    // Without the flag, killing id 0 could also hit tweens that were never given a number.
    return System().KillWhere(
        [id](const TweenCore&, const TweenExtras& x) { return x.hasIntId && x.intId == id; }, complete);
}

int Tween::KillAll(bool complete) {
    return System().KillWhere([](const TweenCore&, const TweenExtras&) { return true; }, complete);
}

bool Tween::IsTweening(const Object* target) { return target != nullptr && System().IsTweening(target); }

void Tween::SetTweensCapacity(int tweens, int sequences) {
    // Tweens and sequences share one reserve, so the counts are added. Negatives become 0 before
    // the cast, which would turn them into huge sizes: (200, -5) reserves 200.
    System().Reserve(static_cast<size_t>(std::max(tweens, 0)) + static_cast<size_t>(std::max(sequences, 0)));
}

int Tween::ActiveCount() { return static_cast<int>(System().AliveCount()); }

}  // namespace engine
