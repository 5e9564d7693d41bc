/*
 * Runs tweens from a pool of records, split into a small core the frame step reads and extras for
 * the rest. Create takes a record and appends it to active_; Advance walks that list, trying two
 * short paths before the full Step with its delay, loops and callbacks. Capture fixes the start
 * and end values, Apply turns time into progress, and Write hands the result to a setter or
 * transform. Ending a tween marks it dead and bumps its generation, which cuts off old handles;
 * recycling is left to Advance or Reset, because code up the call stack may still hold the record.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {

using detail::TweenCore;
using detail::TweenExtras;
using detail::TweenKind;
using detail::TweenPhase;
using detail::TweenState;
using detail::Vec4;
using detail::VectorValues;

static_assert(sizeof(TweenCore) == 64, "the step reads a record's core as one cache line");

namespace {

// Sums of float frame times must not leave a due delay or loop end waiting one frame more.
constexpr double kSlack = 1e-6;

Vec4 ToVec4(Vector3 v) { return {v.x, v.y, v.z, 0}; }
Vec4 ToVec4(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }
Vector3 AsVector3(const Vec4& v) { return {v.x, v.y, v.z}; }
Quaternion AsQuaternion(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
Color AsColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
Vec4 Add(const Vec4& a, const Vec4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
// Unclamped: Back and Elastic eases carry values past their ends.
Vec4 Lerp(const Vec4& a, const Vec4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

float Axis(Vector3 v, uint8_t axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
void SetAxis(Vector3& v, uint8_t axis, float value) { (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value; }

// Height of the hops at progress e, as a fraction of the jump power: `jumps` parabolas 0 -> 1 -> 0.
float JumpArc(float e, int jumps) {
    // Outside the open range there is no hop, so an ease that overshoots its ends does not start
    // another arc.
    if (e <= 0 || e >= 1) return 0;
    // With 2 jumps, e = 0.25 gives u = 0.5 and height 1, the top of the first hop; e = 0.625 gives
    // u = 1.25, cut to 0.25, and height 0.75 in the second.
    float u = e * static_cast<float>(jumps);
    u -= std::floor(u);
    return 4 * u * (1 - u);
}

// A punch as a fraction of its vector at progress e: `swings` turning points, the first at the
// full punch, each next one smaller and on the other side (scaled by the elasticity), joined by
// smooth half waves and settling at 0.
float PunchWave(float e, int swings, float elasticity) {
    if (e <= 0 || e >= 1) return 0;
    // With 4 swings and elasticity 1 the extremes are 1, -0.75, 0.5, -0.25 and then 0, spaced 0.2
    // apart in e. At e = 0.3 the position is 1.5, halfway from 1 to -0.75, which gives 0.125.
    float position = e * static_cast<float>(swings + 1);
    int segment = static_cast<int>(position);
    auto extreme = [&](int k) -> float {
        // The wave starts and ends at rest: the points before the first swing and after the last
        // are both 0.
        if (k <= 0 || k > swings) return 0;
        float amplitude = 1 - static_cast<float>(k - 1) / static_cast<float>(swings);
        // Odd points go towards the punch and even ones away from it, so an elasticity of 0
        // flattens the even ones to rest.
        return (k % 2 == 1) ? amplitude : -amplitude * elasticity;
    };
    float a = extreme(segment), b = extreme(segment + 1);
    float u = position - static_cast<float>(segment);
    return a + (b - a) * (1 - std::cos(Mathf::PI * u)) / 2;
}

bool IsScalar(TweenKind kind) { return kind == TweenKind::Float || kind == TweenKind::Int; }
// The Back eases, numbered in a row.
bool UsesOvershoot(Ease ease) {
    static_assert(static_cast<int>(Ease::OutBack) == static_cast<int>(Ease::InBack) + 1 &&
                  static_cast<int>(Ease::InOutBack) == static_cast<int>(Ease::InBack) + 2);
    // The unsigned cast turns an ease below InBack into a huge number, so one comparison tests
    // both ends of the range.
    return static_cast<uint32_t>(static_cast<int32_t>(ease) - static_cast<int32_t>(Ease::InBack)) < 3;
}

// The transform of a transform tween, or null once it is gone.
Transform* TransformOf(const TweenCore& c) { return static_cast<Transform*>(ObjectTable::Lookup(c.v.transform)); }

// Tweens on a component are filed under its scene object, which lets a search by the object find
// them too. The target must not be null.
ObjectId OwnerOf(const Object* target) {
    if (const auto* component = dynamic_cast<const Component*>(target)) return component->gameObject()->id();
    return target->id();
}

// Keeps the callback depth right even if a game callback throws.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

// ---------------------------------------------------------------- registration and pool

TweenSystem& TweenSystem::Get() {
    static TweenSystem system;
    return system;
}

TweenSystem::TweenSystem() { Engine::Get().AddSystem(this, kTweenSystem); }

TweenSystem::~TweenSystem() {
    // The setters live in a union the chunks do not destroy; end them before the chunks go.
    ReleaseAll();
    Engine::Get().RemoveSystem(this);
}

void TweenSystem::AfterRoutines() { Advance(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenSystem::Reset() {
    // Dead marks come first, so old handles read inactive at once even when recycling has to wait.
    for (size_t i = 0; i < active_.size(); ++i)
        if (uint32_t index = AliveAt(i); index != kNone) MarkDead(index);
    // A callback running now (a test resetting the engine from one) may still need its record; the
    // next step recycles them instead.
    if (stepping_ || callbackDepth_ > 0) return;
    ReleaseAll();
}

void TweenSystem::ReleaseAll() {
    for (uint32_t index : active_)
        if (index != kNone) Release(index);
    active_.clear();
}

void TweenSystem::Reserve(size_t records) {
    // The request is capped and then met in whole chunks, so the pool can end up larger than
    // asked.
    records = std::min(records, kMaxReserve);
    while (PoolSize() < records) AddChunk();
}

// Adds a separately allocated array to each half of the pool. Existing records do not move when it
// grows, so references to a core or its extras stay valid while a callback creates more tweens.
void TweenSystem::AddChunk() {
    // Read before the new chunk is pushed, so it is the index of the chunk's first record.
    const auto base = static_cast<uint32_t>(PoolSize());
    cores_.push_back(std::make_unique<TweenCore[]>(kChunk));
    extras_.push_back(std::make_unique<TweenExtras[]>(kChunk));
    // Sized here so that steady play never grows them: every record is free or active once, and a
    // step may briefly hold a recycled record's old entry beside its new one.
    free_.reserve(PoolSize());
    active_.reserve(2 * PoolSize());
    // Pushed from highest to lowest because Acquire takes from the back: the lowest index of a new
    // chunk is handed out first.
    for (uint32_t i = kChunk; i-- > 0;) free_.push_back(base + i);
}

uint32_t TweenSystem::Acquire() {
    if (free_.empty()) AddChunk();
    uint32_t index = free_.back();
    free_.pop_back();
    return index;
}

// Ends the record's setter, drops its callbacks and puts it on the free list. The kind must still
// be the one Create set, since it tells which setter was constructed. The generation is left
// alone, so handles to the earlier tween still do not match when the record is used again.
void TweenSystem::Release(uint32_t index) {
    TweenCore& c = Core(index);
    TweenExtras& x = Extras(index);
    switch (c.kind) {
        case TweenKind::Float: std::destroy_at(&c.n.setFloat); break;
        case TweenKind::Int: std::destroy_at(&c.n.setInt); break;
        case TweenKind::Vector: std::destroy_at(&x.out.setVector); break;
        case TweenKind::Colour: std::destroy_at(&x.out.setColour); break;
        default: break;
    }
    std::construct_at(&c.v);  // the values of no tween, until the record is made again
    c.phase = TweenPhase::Free;
    // Must come before the owner is cleared below, because unlinking finds the list through the
    // owner's slot.
    UnlinkOwner(index);
    x.onStart = nullptr;
    x.onUpdate = nullptr;
    x.onStepComplete = nullptr;
    x.onComplete = nullptr;
    x.getter = std::monostate{};
    x.curve.keys.clear();
    x.id.clear();
    x.owner = {};
    x.hasIntId = false;
    free_.push_back(index);
}

// Ends a tween in name only: the record keeps its data and its place in active_ until it is
// released. The early return keeps alive_ and the generation from changing twice for one death.
void TweenSystem::MarkDead(uint32_t index) {
    TweenCore& c = Core(index);
    if (c.phase == TweenPhase::Dead || c.phase == TweenPhase::Free) return;
    c.phase = TweenPhase::Dead;
    uint32_t& generation = Extras(index).s.generation;
    // On wrap-around 0 is skipped, because a handle with generation 0 names no tween.
    if (++generation == 0) generation = 1;
    --alive_;
}

Tween TweenSystem::Create(TweenKind kind, const Object* target, float seconds) {
    // Written as a negated comparison so that NaN is caught along with negative lengths; infinity
    // needs the second test.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("tween duration ", seconds, " is not a length of time; using 0");
        seconds = 0;
    }
    if (seconds < kSlack) seconds = 0;  // shorter than the step's own rounding: an endless one must not spin
    const uint32_t index = Acquire();
    TweenCore& c = Core(index);
    TweenExtras& x = Extras(index);
    // Carried over the reset of the state; starting again from the default could make an old
    // handle match the new tween.
    const uint32_t generation = x.s.generation;
    x.s = TweenState{};
    x.s.generation = generation;
    c.elapsed = 0;
    c.duration = seconds;
    // Stored so that the short paths can multiply instead of divide. A zero length keeps 0 here,
    // as those paths turn such a tween down before using it.
    c.inverseDuration = seconds > 0 ? 1 / seconds : 0;
    c.phase = TweenPhase::Waiting;
    c.kind = kind;
    c.paused = c.hasOnUpdate = c.useCurve = c.yoyo = c.unscaled = c.hasTarget = false;
    c.ease = kDefaultEase;
    // The values member that Release will end, begun empty; a transform kind's caller sets the transform.
    switch (kind) {
        case TweenKind::Float:
            std::construct_at(&c.n);
            std::construct_at(&c.n.setFloat);
            break;
        case TweenKind::Int:
            std::construct_at(&c.n);
            std::construct_at(&c.n.setInt);
            break;
        case TweenKind::Vector:
            c.v = {};
            std::construct_at(&x.out.setVector);
            break;
        case TweenKind::Colour:
            c.v = {};
            std::construct_at(&x.out.setColour);
            break;
        default: c.v = {}; break;
    }
    SetTarget(index, target);
    // Appending keeps creation order, and a step already under way does not reach the new entry
    // because it fixed its count beforehand.
    active_.push_back(index);
    ++alive_;
    return Tween(index, generation);
}

void TweenSystem::SetTarget(uint32_t index, const Object* target) {
    // Done while the extras still hold the old owner, whose slot says which list to leave.
    UnlinkOwner(index);
    Core(index).hasTarget = target != nullptr;
    // An id is kept instead of a pointer, so a destroyed target shows up as a failed lookup.
    Extras(index).s.target = target ? target->id() : ObjectId{};
    Extras(index).owner = target ? OwnerOf(target) : ObjectId{};
    if (target != nullptr) LinkOwner(index);
}

// Files the record in a circular, doubly linked list for its owner's slot, with the links stored
// in the extras. The owner must already be set and the record must be in no list.
void TweenSystem::LinkOwner(uint32_t index) {
    TweenExtras& x = Extras(index);
    const uint32_t slot = x.owner.index;
    // The table grows to fit the slot: slot 7 in a table of 5 makes it 8 long, with the new heads
    // empty.
    if (slot >= ownerHead_.size()) ownerHead_.resize(slot + 1, kNone);
    uint32_t& head = ownerHead_[slot];
    if (head == kNone) {
        // A lone record is its own neighbour both ways, which UnlinkOwner uses to recognise the
        // last one.
        head = x.ownerNext = x.ownerPrev = index;
        return;
    }
    // At the tail, so walks go oldest first.
    const uint32_t tail = Extras(head).ownerPrev;
    x.ownerPrev = tail;
    x.ownerNext = head;
    Extras(tail).ownerNext = index;
    Extras(head).ownerPrev = index;
}

void TweenSystem::UnlinkOwner(uint32_t index) {
    TweenExtras& x = Extras(index);
    // A record in no list has no next link, so unlinking twice does nothing.
    if (x.ownerNext == kNone) return;
    uint32_t& head = ownerHead_[x.owner.index];
    if (x.ownerNext == index) {
        head = kNone;
    } else {
        Extras(x.ownerPrev).ownerNext = x.ownerNext;
        Extras(x.ownerNext).ownerPrev = x.ownerPrev;
        // When the oldest record leaves, the next oldest becomes the head.
        if (head == index) head = x.ownerNext;
    }
    x.ownerNext = x.ownerPrev = kNone;
}

template <class F> void TweenSystem::ForEachOn(const Object* target, F f) const {
    const ObjectId owner = OwnerOf(target), id = target->id();
    // A target that is its own owner matches tweens on it and on its components; a component
    // matches just the tweens aimed at it.
    const bool wholeObject = owner == id;
    // The list holds the tweens of every object that used this slot until their records are
    // recycled, so each is checked against the owner itself.
    const size_t base = gathered_.size();
    if (owner.index < ownerHead_.size() && ownerHead_[owner.index] != kNone) {
        const uint32_t head = ownerHead_[owner.index];
        uint32_t index = head;
        do {
            const TweenExtras& x = Extras(index);
            if (Core(index).phase != TweenPhase::Dead && x.owner == owner && (wholeObject || x.s.target == id))
                gathered_.emplace_back(index, x.s.generation);
            index = Extras(index).ownerNext;
        } while (index != head);
    }
    // Gathered first: the callbacks of what f kills may change the lists.
    for (size_t i = base; i < gathered_.size(); ++i) {
        // Copied, not referenced: f may run a callback that searches again, and the nested search
        // can make gathered_ reallocate.
        auto [index, generation] = gathered_[i];
        // A tween killed by an earlier callback in this walk has a new generation and is passed
        // over.
        if (Extras(index).s.generation == generation) f(index);
    }
    // gathered_ is used as a stack: a nested search works above base and drops its own entries,
    // leaving those of the outer search in place.
    gathered_.resize(base);
}

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
    int killed = 0;
    ForEachOn(target, [&](uint32_t index) {
        Kill(index, complete);
        ++killed;
    });
    return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
    bool found = false;
    // A finished tween kept for restart does not count, while a paused one or one still in its
    // delay does.
    ForEachOn(target, [&](uint32_t index) { found = found || Core(index).phase != TweenPhase::Finished; });
    return found;
}

uint32_t TweenSystem::Find(Tween handle) const {
    if (handle.generation_ == 0 || handle.index_ >= PoolSize()) return kNone;
    // Killing bumps the generation, so a match is a live record.
    return Extras(handle.index_).s.generation == handle.generation_ && Core(handle.index_).phase != TweenPhase::Free
               ? handle.index_
               : kNone;
}

// A tween without a target counts as alive, since there is nothing whose destruction could end it.
bool TweenSystem::TargetAlive(uint32_t index) const {
    return !Core(index).hasTarget || ObjectTable::Lookup(Extras(index).s.target) != nullptr;
}

// ---------------------------------------------------------------- stepping

void TweenSystem::Advance(float gameSeconds, float realSeconds) {
    if (stepping_) {
        Log::Warning("tween step started from inside a tween callback; ignored");
        return;
    }
    stepping_ = true;
    const size_t count = active_.size();  // tweens made by callbacks wait for the next step
    bool released = false;
    for (size_t i = 0; i < count; ++i) {
        // Entries are reached by position because callbacks may append to active_ and make it
        // reallocate.
        const uint32_t index = active_[i];
        if (index == kNone) continue;
        TweenCore& c = Core(index);
        if (c.phase != TweenPhase::Dead) {
            const double seconds = c.unscaled ? realSeconds : gameSeconds;
            // The cheapest path goes first. A path that returns false has changed nothing, so the
            // next one starts from the same state and the frame's time is not counted twice.
            if (!StepPlainFloat(c, seconds) && !StepWithinLoop(index, c, seconds)) Step(index, seconds);
        }
        // Tested after the step as well as before, so a tween that ended just now is recycled in
        // this pass.
        if (c.phase == TweenPhase::Dead) {
            Release(index);
            // The slot is blanked, not erased, to keep the positions of the entries still to be
            // visited.
            active_[i] = kNone;
            released = true;
        }
    }
    if (released) std::erase(active_, kNone);
    stepping_ = false;
}

// Handles a running float tween from its core alone. Every condition here rules out something kept
// in the extras or left to Step: a pause, a callback, a curve, a target id, the loop count yoyo
// needs, or an overshoot.
[[gnu::always_inline]] inline bool TweenSystem::StepPlainFloat(TweenCore& c, double seconds) {
    if (c.kind != TweenKind::Float || c.phase != TweenPhase::Running ||
        c.paused || c.hasOnUpdate || c.useCurve || c.hasTarget || c.yoyo || UsesOvershoot(c.ease))
        return false;
    const double elapsed = c.elapsed + seconds;
    // The end of a loop goes to Step, and c.elapsed is still untouched at this point.
    if (elapsed + kSlack >= c.duration) return false;
    // Stored before the setter runs, so a Restart made by the setter is not overwritten
    // afterwards.
    c.elapsed = elapsed;
    const float e = EaseValue(c.ease, static_cast<float>(elapsed * c.inverseDuration));
    if (c.n.setFloat) c.n.setFloat(Lerp(c.n.from, c.n.to, e));
    return true;
}

// The step of nearly every tween in nearly every frame: running, staying inside its loop and with
// no callback to call, so it only writes its value. Does what Step would, or nothing and says so.
[[gnu::always_inline]] inline bool TweenSystem::StepWithinLoop(uint32_t index, TweenCore& c, double seconds) {
    if (c.phase != TweenPhase::Running || c.paused || c.hasOnUpdate || c.useCurve) return false;
    const double elapsed = c.elapsed + seconds;
    if (elapsed + kSlack >= c.duration) return false;
    // A transform kind's lookup finds its transform; a value tween with a target checks it is there.
    Transform* transform = nullptr;
    if (detail::AnimatesTransform(c.kind)) {
        transform = TransformOf(c);
        // Nothing has been written yet, so Step can take over with the full frame time.
        if (transform == nullptr) return false;
    } else if (c.hasTarget && ObjectTable::Lookup(Extras(index).s.target) == nullptr) {
        return false;
    }
    c.elapsed = elapsed;
    auto progress = static_cast<float>(elapsed * c.inverseDuration);
    // Odd loops run backwards: a quarter of the way through the second loop gives progress 0.75.
    if (c.yoyo && (Extras(index).s.completedLoops & 1) != 0) progress = 1 - progress;
    const float e = EaseValue(c.ease, progress, UsesOvershoot(c.ease) ? Extras(index).s.overshoot : kDefaultOvershoot);
    if (c.kind == TweenKind::Float) {  // the commonest: a value handed on
        if (c.n.setFloat) c.n.setFloat(Lerp(c.n.from, c.n.to, e));
    } else {
        Write<true>(index, c, transform, e);
    }
    return true;
}

// The full step: waits out the delay, counts loop ends, writes the value and calls the callbacks.
// It also takes what the short paths turn down, such as loop ends and tweens with OnUpdate or a
// curve.
void TweenSystem::Step(uint32_t index, double seconds) {
    TweenCore& c = Core(index);
    TweenState& s = Extras(index).s;
    if (c.paused || c.phase == TweenPhase::Finished) return;
    if (!TargetAlive(index)) {
        MarkDead(index);
        return;
    }
    const uint32_t generation = s.generation, revision = s.revision;
    // Checked after each point where game code may have run. A kill changes the generation, and
    // Complete or Restart changes the revision; either way the rest of this step belongs to a run
    // that is over and must not touch the record.
    auto changed = [&] { return s.generation != generation || s.revision != revision; };

    if (c.phase == TweenPhase::Waiting) {
        // During the delay, elapsed counts up from minus the delay. With a delay of 0.1 and frames
        // of 0.04 it goes -0.06, -0.02, 0.02, and the last 0.02 is spent on the animation in that
        // same frame.
        c.elapsed += seconds;
        if (c.elapsed + kSlack < 0) return;
        // The slack can let a tiny negative remainder through, which must not be taken off the
        // first loop.
        seconds = std::max(0.0, c.elapsed);  // what the frame has left after the delay
        // Captured once for the tween's life, so a restarted tween begins from the same values as
        // before.
        if (!s.captured) {
            Capture(index);
            if (changed()) return;
        }
        // Set before OnStart so that a callback which completes or restarts the tween finds it
        // properly begun.
        c.phase = TweenPhase::Running;
        c.elapsed = 0;
        if (s.hasOnStart) {
            Run(index, &TweenExtras::onStart);
            if (changed()) return;
        }
    }

    c.elapsed += seconds;
    int loopsEnded = 0;
    bool done = false;
    // A long frame can end several loops. With a duration of 0.5 and elapsed at 1.65, an endless
    // tween passes 1.15 and 0.65 and stops at 0.15: three loops ended, and t becomes 0.3.
    while (c.elapsed + kSlack >= c.duration) {
        ++loopsEnded;
        ++s.completedLoops;
        if (s.loops >= 0 && s.completedLoops >= s.loops) {
            done = true;
            break;
        }
        if (c.duration <= 0 && s.loops < 0) {  // endless and zero-length: one loop per step
            c.elapsed = 0;
            break;
        }
        // A loop ended within the slack would leave elapsed slightly negative, so it is held at 0.
        c.elapsed = std::max(0.0, c.elapsed - c.duration);
    }
    // The last loop lands exactly on its end whatever time is left over, and a zero length is not
    // divided by.
    double t = done || c.duration <= 0 ? 1.0 : c.elapsed / c.duration;
    // Loops are numbered from 0, so after the last one the count is one too high. A yoyo of 2
    // loops ends in loop 1, which runs backwards, and so finishes on the start value.
    if (!Apply(index, t, done ? s.completedLoops - 1 : s.completedLoops) || changed()) return;
    if (c.hasOnUpdate) {
        Run(index, &TweenExtras::onUpdate);
        if (changed()) return;
    }
    // Called once for each loop that ended in this frame, when the value has already been written,
    // so several calls in a row see the same value.
    for (int i = 0; i < loopsEnded && s.hasOnStepComplete; ++i) {
        Run(index, &TweenExtras::onStepComplete);
        if (changed()) return;
    }
    if (done) Finish(index);
}

void TweenSystem::Finish(uint32_t index) {
    const TweenState& s = Extras(index).s;
    // The new phase is set before OnComplete runs, so the callback sees an auto-killed tween as
    // inactive and can restart a kept one without this method overwriting its phase afterwards.
    if (s.autoKill)
        MarkDead(index);
    else
        Core(index).phase = TweenPhase::Finished;
    if (s.hasOnComplete) Run(index, &TweenExtras::onComplete);
}

void TweenSystem::Run(uint32_t index, std::function<void()> TweenExtras::*callback) {
    TweenExtras& x = Extras(index);
    if (!(x.*callback)) return;  // it is already running further up
    // Moved out of the record for the call: a callback that replaces itself would otherwise
    // destroy the function that is running.
    std::function<void()> running = std::move(x.*callback);
    x.*callback = nullptr;
    const uint32_t generation = x.s.generation, writes = x.callbackWrites;
    {
        DepthGuard depth(callbackDepth_);
        running();
    }
    // Put it back unless it was replaced, or its tween died (then it is not needed again).
    if (x.s.generation == generation && x.callbackWrites == writes) x.*callback = std::move(running);
}

// Hands a value to game code. Outside a step, as from Complete or Restart, stepping_ may be false,
// so the callback depth is what tells Reset to wait.
template <bool kStepping, class T> void TweenSystem::Set(const std::function<void(T)>& setter, T value) {
    if (!setter) return;
    if constexpr (kStepping) {
        setter(value);  // the step itself keeps Reset from recycling records under it
    } else {
        DepthGuard depth(callbackDepth_);
        setter(value);
    }
}

Vec4 TweenSystem::Read(uint32_t index) {
    DepthGuard depth(callbackDepth_);
    auto& getter = Extras(index).getter;
    if (auto* get = std::get_if<std::function<float()>>(&getter)) return {(*get)(), 0, 0, 0};
    if (auto* get = std::get_if<std::function<int()>>(&getter)) return {static_cast<float>((*get)()), 0, 0, 0};
    if (auto* get = std::get_if<std::function<Vector3()>>(&getter)) return ToVec4((*get)());
    if (auto* get = std::get_if<std::function<Color()>>(&getter)) return ToVec4((*get)());
    const TweenCore& c = Core(index);
    // Without a getter, the start value already in the record stands.
    return IsScalar(c.kind) ? Vec4{c.n.from, 0, 0, 0} : c.v.from;
}

void TweenSystem::Capture(uint32_t index) {
    TweenCore& c = Core(index);
    TweenState& s = Extras(index).s;
    // Set before the getter is called, so a Complete from inside it does not capture a second
    // time. Capturing twice would add a relative offset twice or read a converted rotation as
    // angles.
    s.captured = true;
    if (IsScalar(c.kind)) {
        if (!s.startGiven) c.n.from = Read(index).x;
        // The offset becomes an end value here: from 10 with a relative 5 ends at 15.
        if (s.relative) c.n.to += c.n.from;
        return;
    }
    VectorValues& v = c.v;
    const Transform* t = detail::AnimatesTransform(c.kind) ? TransformOf(c) : nullptr;
    switch (c.kind) {
        case TweenKind::Position:
        case TweenKind::Jump: v.from = ToVec4(t->position()); break;
        case TweenKind::LocalPosition:
        case TweenKind::LocalJump: v.from = ToVec4(t->localPosition()); break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            Quaternion q = c.kind == TweenKind::Rotation ? t->rotation() : t->localRotation();
            if (s.relative) {
                // Euler angles are added, not rotations multiplied: +360 on an axis is a full turn.
                v.from = ToVec4(q.eulerAngles());
            } else {
                v.from = ToVec4(q);
                // Until now v.to held Euler degrees; from here on it is a quaternion, as the slerp
                // in Write expects.
                v.to = ToVec4(Quaternion::Euler(AsVector3(v.to)));
            }
            break;
        }
        case TweenKind::Scale:
        case TweenKind::PunchScale: v.from = ToVec4(t->localScale()); break;
        case TweenKind::ScaleAxis: v.from = {Axis(t->localScale(), s.axis), 0, 0, 0}; break;
        case TweenKind::Vector:
        case TweenKind::Colour:
            if (!s.startGiven) v.from = Read(index);
            break;
        case TweenKind::Float:
        case TweenKind::Int: break;  // above
    }
    // A punch is already an offset that Write adds to the start scale, so it stays as given.
    if (s.relative && c.kind != TweenKind::PunchScale) v.to = Add(v.from, v.to);
}

// Writes the value for progress t of the given loop. False means the target was gone and the tween
// is now dead, so the caller must stop.
bool TweenSystem::Apply(uint32_t index, double t, int32_t loop) {
    if (!TargetAlive(index)) {
        MarkDead(index);
        return false;
    }
    TweenCore& c = Core(index);
    const TweenState& s = Extras(index).s;
    auto progress = static_cast<float>(t);
    if (c.yoyo && (loop & 1) != 0) progress = 1 - progress;
    Transform* transform = detail::AnimatesTransform(c.kind) ? TransformOf(c) : nullptr;
    Write<false>(index, c, transform,
                 c.useCurve ? Extras(index).curve.EvaluateProgress(progress) : EaseValue(c.ease, progress, s.overshoot));
    return true;
}

// Turns eased progress into a value of the tween's kind. The transform kinds need a non-null
// transform; for the others it is not used.
template <bool kStepping> void TweenSystem::Write(uint32_t index, TweenCore& c, Transform* transform, float e) {
    if (IsScalar(c.kind)) {
        const float value = Lerp(c.n.from, c.n.to, e);
        // Whole numbers are rounded, not cut off, so 2.9999 gives 3; halves go away from zero, so
        // -2.5 gives -3.
        if (c.kind == TweenKind::Float)
            Set<kStepping>(c.n.setFloat, value);
        else
            Set<kStepping>(c.n.setInt, static_cast<int>(std::lround(value)));
        return;
    }
    const VectorValues& v = c.v;
    if (c.kind == TweenKind::Vector) {
        Set<kStepping>(Extras(index).out.setVector, AsVector3(Lerp(v.from, v.to, e)));
        return;
    }
    if (c.kind == TweenKind::Colour) {
        Set<kStepping>(Extras(index).out.setColour, AsColor(Lerp(v.from, v.to, e)));
        return;
    }
    switch (c.kind) {
        case TweenKind::Position: transform->SetPosition(AsVector3(Lerp(v.from, v.to, e))); break;
        case TweenKind::LocalPosition: transform->SetLocalPosition(AsVector3(Lerp(v.from, v.to, e))); break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            // Relative rotations blend Euler angles number by number, so 90 to 450 makes a full
            // turn; as quaternions those two ends would be the same rotation.
            Quaternion q = Extras(index).s.relative ? Quaternion::Euler(AsVector3(Lerp(v.from, v.to, e)))
                                                    : Quaternion::SlerpUnclamped(AsQuaternion(v.from), AsQuaternion(v.to), e);
            if (c.kind == TweenKind::Rotation)
                transform->SetRotation(q);
            else
                transform->SetLocalRotation(q);
            break;
        }
        case TweenKind::Scale: transform->SetLocalScale(AsVector3(Lerp(v.from, v.to, e))); break;
        case TweenKind::ScaleAxis: {
            // The current scale is read again so that just one axis changes, which lets tweens on
            // the other axes run alongside.
            Vector3 scale = transform->localScale();
            SetAxis(scale, Extras(index).s.axis, Lerp(v.from.x, v.to.x, e));
            transform->SetLocalScale(scale);
            break;
        }
        case TweenKind::Jump:
        case TweenKind::LocalJump: {
            const TweenState& s = Extras(index).s;
            // The hop is added on top of the straight line: with power 3 and one jump, e = 0.5 is
            // 3 above the midpoint.
            Vector3 p = AsVector3(Lerp(v.from, v.to, e)) + Vector3::up() * (s.power * JumpArc(e, s.count));
            if (c.kind == TweenKind::Jump)
                transform->SetPosition(p);
            else
                transform->SetLocalPosition(p);
            break;
        }
        case TweenKind::PunchScale: {
            const TweenState& s = Extras(index).s;
            // The wave is 0 at both ends, so the scale returns to its captured value. For this
            // kind count holds the swings and power the elasticity.
            transform->SetLocalScale(AsVector3(v.from) + AsVector3(v.to) * PunchWave(e, s.count, s.power));
            break;
        }
        default: break;  // the value kinds, above
    }
}

// ---------------------------------------------------------------- control

void TweenSystem::Kill(uint32_t index, bool complete) {
    const TweenPhase phase = Core(index).phase;
    if (phase == TweenPhase::Dead || phase == TweenPhase::Free) return;
    // A finished tween has already had its OnComplete, so it is not completed again before it
    // dies.
    if (complete && phase != TweenPhase::Finished) {
        const uint32_t generation = Extras(index).s.generation;
        Complete(index);
        // Completing has already ended an auto-kill tween; one kept with SetAutoKill(false) is
        // still alive and is ended below.
        if (Extras(index).s.generation != generation) return;
    }
    MarkDead(index);
}

void TweenSystem::Complete(uint32_t index) {
    TweenCore& c = Core(index);
    TweenState& s = Extras(index).s;
    if (c.phase != TweenPhase::Waiting && c.phase != TweenPhase::Running) return;
    if (!TargetAlive(index)) {
        MarkDead(index);
        return;
    }
    // Raised first, so that a Step further up the stack sees the change and stops, while the
    // checks here compare with the new number.
    const uint32_t generation = s.generation, revision = ++s.revision;
    auto changed = [&] { return s.generation != generation || s.revision != revision; };
    // A tween completed during its delay has not read its start yet, and a relative end value
    // depends on it.
    if (!s.captured) {
        Capture(index);
        if (changed()) return;
    }
    c.phase = TweenPhase::Running;
    if (s.loops > 0) s.completedLoops = s.loops;
    // The direction of the last loop decides where a yoyo lands: with 2 loops it is loop 1, so the
    // start value is written. An endless tween goes to the end of the loop it is in.
    const int32_t lastLoop = s.loops > 0 ? s.loops - 1 : s.completedLoops;
    if (!Apply(index, 1.0, lastLoop) || changed()) return;
    Finish(index);
}

// Rewinds a live tween, finished ones included, and clears a pause. The raised revision makes a
// Step or Complete in progress on it give up the rest of its work.
void TweenSystem::Restart(uint32_t index) {
    TweenCore& c = Core(index);
    TweenState& s = Extras(index).s;
    if (c.phase == TweenPhase::Dead || c.phase == TweenPhase::Free) return;
    ++s.revision;
    c.phase = TweenPhase::Waiting;
    c.paused = false;
    c.elapsed = -s.delay;
    s.completedLoops = 0;
    // The start value is written at once, not after the delay. A tween that has not captured yet
    // has no start value to go back to.
    if (s.captured) Apply(index, 0.0, 0);
}

}  // namespace engine
