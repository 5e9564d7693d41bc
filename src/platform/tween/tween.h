#pragma once
// Tweens: the engine animates a transform or a value over a duration, with an ease, a delay,
// loops and callbacks, and the game holds a small handle to it.
//
//   Tween::Move(transform, to, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([this] { Land(); });
//   Tween::LocalJump(note, Vector3::zero(), 3.0f, 1, 0.5f);       // arc 3 high, one hop
//   Tween::Rotate(item, {360, 0, 0}, 0.5f).SetRelative();          // a full flip, end where it began
//   Tween::PunchScale(truck, {0.2f, 0.2f, 0.2f}, 0.2f, 10, 1).SetEase(Ease::Linear);
//   Tween::Float(0, 1, 2.0f, [this](float v) { bar->fill = v; }).SetEase(curve);
//   Tween::To([this] { return cash; }, [this](int v) { cash = v; }, 0, 2.0f).SetEase(Ease::Linear);
//   Tween pay = Tween::Int(cash, 0, 2.0f, [this](int v) { SetBalance(v); }).OnComplete(...);
//   pay.Kill();  Tween::KillTweensOf(transform);  Tween::KillById("dropRot");
//
// How a tween runs:
// - The tween system steps every tween once per frame, after the routines: game-time tweens by the
//   frame's scaled time, those set to ignore the time scale by real time. A tween made before that
//   point in a frame takes its first step in the same frame; one made during the step (from a
//   callback) or later takes it in the next frame.
// - Start values are read when the tween starts, after its delay, so settings made in the same
//   statement as the tween (relative, delay, ease ...) always apply. Settings that change the values
//   (SetRelative) are ignored once it has started.
// - Callbacks, in order: OnStart once the delay is over, then on every step OnUpdate after the value
//   is set, OnStepComplete at the end of each loop, OnComplete at the end of the last loop.
// - A zero-length tween completes on its first step (all its loops at once; an endless one ends one
//   loop per step). Complete() and Kill(true) finish a tween at once.
// - Killing never calls OnComplete unless asked (Kill(true)). A tween whose target object is
//   destroyed dies with it, silently; deactivating the target does not pause it.
// - When a tween ends (or is killed) its handle reads inactive and every call on it does nothing,
//   so a handle can be kept and killed again safely. With SetAutoKill(false) a finished tween stays
//   and can be restarted.
// - Callbacks may start, kill, complete or restart any tween, including their own.
// - Main thread only, like the rest of the engine.
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace engine {

class Object;
class Transform;
class AnimationCurve;

// What happens at the end of each loop but the last. Authored data stores the number.
enum class LoopType : int32_t {
    Restart = 0,  // jump back to the start value and play again
    Yoyo = 1,     // play backwards, then forwards, ...
};

class Tween {
public:
    // Names no tween: inactive, and every call on it does nothing.
    Tween() = default;

    // ---- Transforms. The tween's target is the transform.
    static Tween Move(Transform* target, Vector3 to, float seconds);
    static Tween LocalMove(Transform* target, Vector3 to, float seconds);
    // To a rotation by the short way round; relative: adds the Euler angles (a 360 turns all the way).
    static Tween Rotate(Transform* target, Vector3 eulerDegrees, float seconds);
    static Tween Rotate(Transform* target, Quaternion to, float seconds);
    static Tween LocalRotate(Transform* target, Vector3 eulerDegrees, float seconds);
    static Tween LocalRotate(Transform* target, Quaternion to, float seconds);
    // Local scale: all axes to a vector or one value, or a single axis.
    static Tween Scale(Transform* target, Vector3 to, float seconds);
    static Tween Scale(Transform* target, float uniform, float seconds);
    static Tween ScaleX(Transform* target, float to, float seconds);
    static Tween ScaleY(Transform* target, float to, float seconds);
    static Tween ScaleZ(Transform* target, float to, float seconds);
    // Hops to `to` in `jumps` arcs whose tops are `power` above the straight line (world or local up).
    static Tween Jump(Transform* target, Vector3 to, float power, int jumps, float seconds);
    static Tween LocalJump(Transform* target, Vector3 to, float power, int jumps, float seconds);
    // Swings the local scale out by `punch` and back, dying away and ending where it began, with
    // about `vibrato` swings a second (at least one). `elasticity` 0 only swings towards the punch;
    // 1 swings as far the other way.
    static Tween PunchScale(Transform* target, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);

    // ---- Values. From the getter's value when the tween starts to `to`; float, int, Vector3 or Color,
    // decided by what the getter returns. The optional target lets KillTweensOf find the tween and
    // ends it silently when that object is destroyed. Int values round to the nearest whole number.
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, std::type_identity_t<std::decay_t<std::invoke_result_t<Getter&>>> to,
                    float seconds, const Object* target = nullptr) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector3> ||
                          std::is_same_v<T, Color>,
                      "Tween::To animates float, int, Vector3 or Color values");
        return MakeValue(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), to,
                         seconds, target);
    }
    // From `from` to `to`, handing each value to `onValue`.
    static Tween Float(float from, float to, float seconds, std::function<void(float)> onValue);
    static Tween Int(int from, int to, float seconds, std::function<void(int)> onValue);

    // ---- Settings. Each returns the handle, to chain; on an inactive handle they do nothing.
    Tween SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;  // overshoot: Back eases only
    Tween SetEase(const AnimationCurve& curve) const;
    Tween SetDelay(float seconds) const;
    // `loops` plays in all, -1 for ever.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The end value is an offset from the start value (a rotation adds Euler angles).
    Tween SetRelative(bool relative = true) const;
    Tween SetId(std::string_view id) const;
    Tween SetId(int id) const;
    Tween SetTarget(const Object* target) const;
    // false: the finished tween stays (inactive for stepping, alive for Restart) until killed.
    Tween SetAutoKill(bool autoKill) const;
    // true: steps by real time, so it runs while the game is paused with a time scale of 0.
    Tween SetIgnoreTimeScale(bool ignore = true) const;
    Tween OnStart(std::function<void()> callback) const;
    Tween OnUpdate(std::function<void()> callback) const;
    Tween OnStepComplete(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;

    // ---- Control.
    void Kill(bool complete = false) const;
    // Sets the end value and calls OnComplete (not OnStart, OnUpdate or OnStepComplete).
    void Complete() const;
    void Pause() const;
    void Play() const;
    // Back to the start value, delay and loops included; OnStart runs again after the delay.
    void Restart() const;
    // Alive: not killed and not ended (or kept with SetAutoKill(false)).
    bool IsActive() const;
    // Alive, not paused and not finished.
    bool IsPlaying() const;
    bool operator==(const Tween&) const = default;

    // ---- All tweens. Each returns how many tweens it killed.
    // Tweens whose target is `target`; for a scene object also those on any of its components.
    static int KillTweensOf(const Object* target, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillById(int id, bool complete = false);
    static int KillAll(bool complete = false);
    // A tween on `target` (as KillTweensOf matches) is waiting for its delay or running.
    static bool IsTweening(const Object* target);
    // A hint of how many tweens will run at once, so the pool does not grow during play. Large
    // requests are clamped; there are no sequences, so that count only joins the hint.
    static void SetTweensCapacity(int tweens, int sequences);
    // Tweens alive now.
    static int ActiveCount();

private:
    friend class TweenSystem;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    static Tween MakeValue(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                           const Object* target);
    static Tween MakeValue(std::function<int()> get, std::function<void(int)> set, int to, float seconds,
                           const Object* target);
    static Tween MakeValue(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float seconds,
                           const Object* target);
    static Tween MakeValue(std::function<Color()> get, std::function<void(Color)> set, Color to, float seconds,
                           const Object* target);

    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 never names a tween
};

}  // namespace engine
