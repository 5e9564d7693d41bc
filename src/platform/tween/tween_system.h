#pragma once
// The tween system: a pool of tween records stepped once per frame after the routines.
//
// Records live in fixed chunks, so a record never moves while one of its callbacks runs, and are
// reused through a free list, so steady play allocates nothing. Each record is split in two: the
// core the step reads (one cache line: timing, values, and the setter or transform) and the extras
// it rarely touches (settings, counts, callbacks, getter, curve, ids). A handle is the record's index and generation;
// killing a record bumps its generation at once (old handles read inactive) but the record itself
// is recycled only by the next step, after every callback that might still be running on it has
// returned.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/tween.h"

namespace engine {

namespace detail {

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Scale,
    ScaleAxis,
    Jump,
    LocalJump,
    PunchScale,
    Float,
    Int,
    Vector,
    Colour,
};
inline bool AnimatesTransform(TweenKind kind) { return kind < TweenKind::Float; }

enum class TweenPhase : uint8_t {
    Free,      // in the free list
    Waiting,   // made, delay not over
    Running,   // started
    Finished,  // done, kept by SetAutoKill(false)
    Dead,      // killed or done; recycled by the next step
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// The values of a transform, Vector or Colour tween. `transform` is the animated transform of a
// transform tween, looked up each step: the lookup is also the check that it is still there.
struct VectorValues {
    Vec4 from, to;
    ObjectId transform{};
};

// The values of a Float or Int tween and the setter they go to (which one, by kind).
struct ScalarValues {
    float from = 0, to = 0;
    union {
        std::function<void(float)> setFloat;
        std::function<void(int)> setInt;
    };
    ScalarValues() {}
    ~ScalarValues() {}
};

// What the step of a running tween reads, one cache line: its timing, the flags that keep it off the
// plain step, and its values with where they go. Everything else sits in the extras.
struct alignas(64) TweenCore {
    double elapsed = 0;  // within the current loop; negative while the delay runs
    float duration = 0;
    float inverseDuration = 0;  // 1 / duration, or 0: the step multiplies rather than divides
    TweenPhase phase = TweenPhase::Free;
    TweenKind kind = TweenKind::Float;
    // The five that keep a running float tween off its plain step come first, so one test reads them.
    bool paused : 1 = false;
    bool hasOnUpdate : 1 = false;
    bool useCurve : 1 = false;
    bool hasTarget : 1 = false;
    bool yoyo : 1 = false;  // LoopType::Yoyo
    bool unscaled : 1 = false;
    uint8_t : 0;  // the ease in a byte of its own: read without shifts
    Ease ease : 8 = kDefaultEase;
    union {
        VectorValues v;  // transform, Vector and Colour tweens
        ScalarValues n;  // Float and Int tweens
    };
    TweenCore() : v() {}
    ~TweenCore() {}
};

// Settings and counts the plain step does not read; reset as a whole when a record is reused.
struct TweenState {
    uint32_t generation = 1;
    uint32_t revision = 0;  // bumped by Restart and Complete: a callback changed the run
    uint8_t axis = 0;       // ScaleAxis: 0 x, 1 y, 2 z
    bool relative = false;
    bool captured = false;    // start values read
    bool startGiven = false;  // from/to value tweens: `from` is fixed
    bool autoKill = true;
    bool hasOnStart = false;
    bool hasOnStepComplete = false;
    bool hasOnComplete = false;
    int32_t loops = 1;  // < 0: for ever
    int32_t completedLoops = 0;
    float delay = 0;
    float overshoot = kDefaultOvershoot;
    ObjectId target{};
    int32_t count = 0;  // jumps, or punch swings
    float power = 0;    // jump height, or punch elasticity
};

// The setter of a Vector or Colour tween (which one, by kind).
union VectorSetter {
    std::function<void(Vector3)> setVector;
    std::function<void(Color)> setColour;
    VectorSetter() {}
    ~VectorSetter() {}
};

struct TweenExtras {
    TweenState s;
    VectorSetter out;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
    // Empty alternative: no getter (a transform tween, or a value tween given its start).
    std::variant<std::monostate, std::function<float()>, std::function<int()>, std::function<Vector3()>,
                 std::function<Color()>>
        getter;
    AnimationCurve curve;
    std::string id;
    ObjectId owner{};  // the target's scene object, for KillTweensOf(gameObject)
    // Links in the circular list of the tweens of one owner, so killing by target costs only the
    // tweens of that object.
    uint32_t ownerNext = UINT32_MAX, ownerPrev = UINT32_MAX;
    int32_t intId = 0;
    bool hasIntId = false;
    uint32_t callbackWrites = 0;  // bumped by every On... setter
};

}  // namespace detail

class TweenSystem final : public EngineSystem {
public:
    // The one tween system, registered with the engine on first use.
    static TweenSystem& Get();
    ~TweenSystem() override;

    void AfterRoutines() override;
    void Reset() override;

    // One step of every tween: game-time ones by `gameSeconds`, real-time ones by `realSeconds`.
    void Advance(float gameSeconds, float realSeconds);

    // Grows the pool to at least `records` (clamped to kMaxReserve).
    void Reserve(size_t records);
    static constexpr size_t kMaxReserve = 8192;
    size_t PoolSize() const { return cores_.size() * kChunk; }
    size_t AliveCount() const { return alive_; }

    // ---- For the handle and the animation component.
    // A fresh record in its delay; a transform kind's caller then sets out.transform.
    Tween Create(detail::TweenKind kind, const Object* target, float seconds);
    // The record a handle names, or kNone when it is gone.
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t Find(Tween handle) const;
    detail::TweenCore& Core(uint32_t index) const { return cores_[index / kChunk][index % kChunk]; }
    detail::TweenExtras& Extras(uint32_t index) const { return extras_[index / kChunk][index % kChunk]; }
    void SetTarget(uint32_t index, const Object* target);
    // Tweens whose target is `target`; for a scene object also those on any of its components.
    int KillTweensOf(const Object* target, bool complete);
    bool IsTweening(const Object* target) const;
    void Kill(uint32_t index, bool complete);
    void Complete(uint32_t index);
    void Restart(uint32_t index);

    // Kills every live tween that `match(core, extras)` accepts; returns the count. Tweens made by
    // the callbacks of the tweens it completes are left alone.
    template <class Match> int KillWhere(Match match, bool complete) {
        int killed = 0;
        const size_t count = active_.size();
        for (size_t i = 0; i < count; ++i) {
            uint32_t index = AliveAt(i);
            if (index == kNone || !match(Core(index), Extras(index))) continue;
            Kill(index, complete);
            ++killed;
        }
        return killed;
    }
    template <class Match> bool AnyWhere(Match match) const {
        for (size_t i = 0; i < active_.size(); ++i)
            if (uint32_t index = AliveAt(i); index != kNone && match(Core(index), Extras(index))) return true;
        return false;
    }

private:
    TweenSystem();
    static constexpr size_t kChunk = 512;

    // The record of active entry `i` unless it is dead or already recycled.
    uint32_t AliveAt(size_t i) const {
        uint32_t index = active_[i];
        if (index == kNone || Core(index).phase == detail::TweenPhase::Dead) return kNone;
        return index;
    }
    uint32_t Acquire();
    void AddChunk();
    void Release(uint32_t index);
    void ReleaseAll();
    void MarkDead(uint32_t index);
    void LinkOwner(uint32_t index);
    void UnlinkOwner(uint32_t index);
    // Calls f(index) for each live tween on `target`, oldest first; f may make and kill tweens.
    template <class F> void ForEachOn(const Object* target, F f) const;

    // StepWithinLoop for a float tween with no target, no yoyo and no Back ease: nearly every value tween.
    bool StepPlainFloat(detail::TweenCore& c, double seconds);
    bool StepWithinLoop(uint32_t index, detail::TweenCore& c, double seconds);
    void Step(uint32_t index, double seconds);
    void Capture(uint32_t index);
    // Sets the value at progress `t` of loop `loop`; false when the target is gone (the tween died).
    bool Apply(uint32_t index, double t, int32_t loop);
    // Sets the value at eased progress `e`; kStepping: called by the step of running tweens.
    // `transform`: a transform kind's, found by the caller.
    template <bool kStepping>
    [[gnu::always_inline]] inline void Write(uint32_t index, detail::TweenCore& c, Transform* transform, float e);
    void Finish(uint32_t index);
    bool TargetAlive(uint32_t index) const;
    // Runs a callback, moved out of the record while it runs so that it can replace itself, or
    // kill or recycle its tween, safely.
    void Run(uint32_t index, std::function<void()> detail::TweenExtras::*callback);
    template <bool kStepping, class T> void Set(const std::function<void(T)>& setter, T value);
    detail::Vec4 Read(uint32_t index);

    std::vector<std::unique_ptr<detail::TweenCore[]>> cores_;
    std::vector<std::unique_ptr<detail::TweenExtras[]>> extras_;
    std::vector<uint32_t> free_;    // popped from the back: low indices first
    std::vector<uint32_t> active_;  // in creation order; dead entries leave in the step
    std::vector<uint32_t> ownerHead_;  // by owner object slot: first tween of its list, or kNone
    // Tweens gathered by ForEachOn before it calls back; nested calls stack above their callers'.
    mutable std::vector<std::pair<uint32_t, uint32_t>> gathered_;
    size_t alive_ = 0;
    int callbackDepth_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
