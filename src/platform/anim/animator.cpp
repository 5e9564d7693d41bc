/*
 * Runs an animation state machine: typed parameters drive transitions, and the current state's
 * clip time drives its events. Advance is the step: it settles the current state, takes at most
 * one transition, then moves the clip and fires the events passed. Even const getters may fill in
 * state, since values_, current_ and stateName_ are mutable and settled on first use. Transitions
 * are tested through the indices in resolved_, rebuilt when a list's length differs or OnValidate
 * has run. Handlers can call back into the animator in the middle of a step, so serial_ tells
 * FireEvents when to give up.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/anim/animation_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

namespace {
// Calls AnimationSystem::Get() while this file's globals are initialized; the comma discards the
// result and yields true.
[[maybe_unused]] const bool registered = (AnimationSystem::Get(), true);

// Comparing a string with a view compares the characters before the lengths; names of other
// lengths are told apart without that (the game sets parameters by name every frame).
bool SameName(const std::string& a, std::string_view b) { return a.size() == b.size() && a == b; }

// A clip far shorter than a frame would loop without end at a high speed; events beyond this many
// passes in one frame are dropped (with a warning).
constexpr int64_t kMaxPassesPerStep = 1000;

const char* KindName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "unknown";
}
}  // namespace

// ---------------------------------------------------------------- parameters

const Animator::Value* Animator::Find(std::string_view name) const {
    // Values already touched win over declarations, so a default is copied once and does not
    // overwrite what a setter stored.
    for (const Value& value : values_)
        if (SameName(value.name, name)) return &value;
    for (const AnimatorParameter& p : parameters)
        if (SameName(p.name, name)) {
            // This may move the vector's storage, so a Value pointer must not be kept across
            // another Find. An index stays good, since entries are only appended.
            values_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
            return &values_.back();
        }
    return nullptr;
}

Animator::Value* Animator::FindOrDeclare(std::string_view name, AnimatorParameterType type) {
    if (const Value* found = Find(name)) return const_cast<Value*>(found);
    // With no declared parameters the test stops before Warned, so nothing is logged or
    // remembered.
    if (!parameters.empty() && !Warned("parameter:" + std::string(name)))
        Log::Warning("Animator on '", gameObject()->name(), "': parameter '", name, "' is not declared; added as ",
                     KindName(type));
    values_.push_back({std::string(name), type});
    return &values_.back();
}

// A null result means the kind differs and the setter stores nothing. The warning does not pass
// through Warned, so SetBool on a float parameter logs on each call.
Animator::Value* Animator::Writable(std::string_view name, AnimatorParameterType type, const char* setter) {
    Value* value = FindOrDeclare(name, type);
    if (value->type == type) return value;
    Log::Warning("Animator on '", gameObject()->name(), "': ", setter, " on ", KindName(value->type), " parameter '",
                 name, "' ignored");
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Writable(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name);
    return v != nullptr && (v->type == AnimatorParameterType::Bool || v->type == AnimatorParameterType::Trigger) && v->b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Writable(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v != nullptr && v->type == AnimatorParameterType::Float ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
    if (Value* v = Writable(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int32_t Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name);
    return v != nullptr && v->type == AnimatorParameterType::Int ? v->i : 0;
}
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Writable(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
// Uses Find rather than Writable, so an unknown name is neither added nor warned about, and a
// parameter of another kind is left alone.
void Animator::ResetTrigger(std::string_view name) {
    const Value* v = Find(name);
    if (v != nullptr && v->type == AnimatorParameterType::Trigger) const_cast<Value*>(v)->b = false;
}
bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

bool Animator::Warned(const std::string& key) const {
    // Per object name for the whole run: every copy of a character template shares its problems,
    // and a farm spawns customers all day.
    static std::unordered_set<std::string> reported;
    // insert().second is true for a new key, hence the negation.
    return !reported.insert(gameObject()->name() + '\n' + key).second;
}

// ---------------------------------------------------------------- states

int Animator::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (SameName(states[i].name, name)) return static_cast<int>(i);
    return -1;
}

void Animator::EnsureState() const {
    // The name is checked as well as the range, because after a reorder the index may still be
    // valid but point at another state.
    if (current_ >= 0 && current_ < static_cast<int>(states.size()) && states[current_].name == stateName_) return;
    // The list changed under a playing state: find it again by name, else start over.
    int index = current_ >= 0 ? StateIndex(stateName_) : -1;
    if (index < 0) {
        index = StateIndex(defaultState);
        if (index < 0 && !defaultState.empty())
            Log::Warning("Animator on '", gameObject()->name(), "': default state '", defaultState,
                         "' does not exist; using the first state");
        if (index < 0 && !states.empty()) index = 0;
        // Time is reset only when starting over; a state found again by name at a new index keeps
        // its place in the clip.
        stateTime_ = 0;
    }
    current_ = index;
    stateName_ = index >= 0 ? states[index].name : std::string();
}

// The index must be valid for states. serial_ rises even when the same state is re-entered, so a
// FireEvents loop further up the call stack stops.
void Animator::Enter(int index, float normalizedTime) {
    current_ = index;
    stateName_ = states[index].name;
    // Negative times and lengths count as 0. Normalized 2.25 on a 2-second clip gives 4.5 seconds:
    // two full passes and half a second.
    stateTime_ = std::max(0.0f, normalizedTime) * static_cast<double>(std::max(0.0f, states[index].length));
    ++serial_;
}

void Animator::Play(std::string_view stateName) {
    int index = StateIndex(stateName);
    if (index < 0) {
        Log::Warning("Animator on '", gameObject()->name(), "': Play: no state '", stateName, "'");
        return;
    }
    // Settles current_ first, so the comparison uses an index that fits the present list. Before
    // any state was entered this picks the default state, and playing that one then changes
    // nothing more.
    EnsureState();
    if (index != current_) Enter(index, 0);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int index = StateIndex(stateName);
    if (index < 0) {
        Log::Warning("Animator on '", gameObject()->name(), "': Play: no state '", stateName, "'");
        return;
    }
    Enter(index, normalizedTime);
}

const std::string& Animator::currentStateName() const {
    EnsureState();
    return stateName_;
}

const AnimatorState* Animator::currentState() const {
    EnsureState();
    return current_ >= 0 ? &states[current_] : nullptr;
}

float Animator::normalizedTime() const {
    const AnimatorState* state = currentState();
    if (state == nullptr) return 0;
    // A pose has no length to divide by: it reads 0 until time has passed and 1 after, so a
    // transition with an exit time of 1 can leave it.
    if (state->length <= 0) return stateTime_ > 0 ? 1.0f : 0.0f;
    return static_cast<float>(stateTime_ / state->length);
}

// ---------------------------------------------------------------- transitions

void Animator::ResolveTransitions() {
    // Seeding a declared parameter adds to values_: settle those first, then take the sizes.
    for (const AnimatorTransition& t : transitions)
        for (const AnimatorCondition& c : t.conditions) Find(c.parameter);
    resolved_.assign(transitions.size(), {});
    fromAnyState_.clear();
    fromState_.assign(states.size(), {});
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        ResolvedTransition& r = resolved_[i];
        r.to = StateIndex(t.to);
        // A `from` that names no state keeps kNoState and goes into neither list below, so that
        // transition is never tested.
        if (t.from == AnimatorTransition::kAnyState) r.from = ResolvedTransition::kAnyState;
        else if (int from = StateIndex(t.from); from >= 0) r.from = from;
        if (r.from == ResolvedTransition::kAnyState) fromAnyState_.push_back(i);
        else if (r.from >= 0) fromState_[static_cast<size_t>(r.from)].push_back(i);
        for (const AnimatorCondition& c : t.conditions) {
            const Value* v = Find(c.parameter);
            // The pointer's distance from the start of values_ is the index. Declared parameters
            // were added by the first loop, so Find cannot grow the vector here.
            r.parameters.push_back(v != nullptr ? static_cast<int>(v - values_.data()) : -1);
        }
    }
    // Taken last, because Find may have lengthened values_. A parameter unknown now has index -1;
    // once a setter adds it, the sizes differ and the next TakeTransition resolves again.
    resolvedFor_ = Sizes();
    resolvedOnce_ = true;
}

bool Animator::Holds(const AnimatorCondition& condition, int value) const {
    const Value* v = value >= 0 ? &values_[static_cast<size_t>(value)] : nullptr;
    if (v == nullptr) return condition.mode == AnimatorConditionMode::IfNot;  // unknown reads as false
    const bool isNumber = v->type == AnimatorParameterType::Float || v->type == AnimatorParameterType::Int;
    const float number = v->type == AnimatorParameterType::Float ? v->f : static_cast<float>(v->i);
    // The kinds do not mix: If and IfNot both fail on a number, and the threshold modes, NotEqual
    // included, fail on a bool or trigger.
    switch (condition.mode) {
        case AnimatorConditionMode::If: return !isNumber && v->b;
        case AnimatorConditionMode::IfNot: return !isNumber && !v->b;
        case AnimatorConditionMode::Greater: return isNumber && number > condition.threshold;
        case AnimatorConditionMode::Less: return isNumber && number < condition.threshold;
        case AnimatorConditionMode::Equals: return isNumber && number == condition.threshold;
        case AnimatorConditionMode::NotEqual: return isNumber && number != condition.threshold;
    }
    return false;
}

int Animator::Eligible(size_t index) {
    const AnimatorTransition& t = transitions[index];
    const ResolvedTransition& r = resolved_[index];
    const int target = r.to;
    if (target < 0) {
        if (!Warned("state:" + t.to))
            Log::Warning("Animator on '", gameObject()->name(), "': transition to unknown state '", t.to, "'");
        return -1;
    }
    const bool fromAny = r.from == ResolvedTransition::kAnyState;
    if (fromAny && target == current_ && !t.canTransitionToSelf) return -1;
    // Without conditions or an exit time a transition would be taken on every step.
    if (t.conditions.empty() && !t.hasExitTime) return -1;
    // normalizedTime does not wrap: an exit time of 0.75 on a 2-second clip is met at 1.5 seconds
    // and stays met in later loops.
    if (t.hasExitTime && normalizedTime() < t.exitTime) return -1;
    for (size_t c = 0; c < t.conditions.size(); ++c)
        if (!Holds(t.conditions[c], r.parameters[c])) return -1;
    return target;
}

bool Animator::TakeTransition() {
    if (!resolvedOnce_ || Sizes() != resolvedFor_) ResolveTransitions();
    static const std::vector<size_t> kNone;
    const std::vector<size_t>& fromCurrent = current_ >= 0 ? fromState_[static_cast<size_t>(current_)] : kNone;
    const std::vector<size_t>* const candidates[] = {&fromAnyState_, &fromCurrent};
    for (const std::vector<size_t>* list : candidates)
        for (size_t i : *list) {
            int target = Eligible(i);
            if (target < 0) continue;
            // Consumed only once the transition is certain; a trigger tested by a transition that
            // fails stays set for a later one.
            for (int value : resolved_[i].parameters)
                if (value >= 0 && values_[static_cast<size_t>(value)].type == AnimatorParameterType::Trigger)
                    values_[static_cast<size_t>(value)].b = false;
            Enter(target, 0);
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- clip time and events

void Animator::Advance(float deltaSeconds) {
    // Past this point EnsureState has a state to fall back on, so states[current_] is valid.
    if (states.empty()) return;
    EnsureState();
    // Comes before the clip moves, so a state just entered gets the whole of this step.
    TakeTransition();
    const AnimatorState& state = states[current_];
    // Each speed is clamped before multiplying, else two negative ones would give a forward rate.
    // Speed 2 with state speed 0.5 gives rate 1.
    const double rate = static_cast<double>(std::max(0.0f, speed)) * std::max(0.0f, state.speed);
    AdvanceClip(std::max(0.0f, deltaSeconds) * rate);
}

void Animator::AdvanceClip(double advance) {
    const AnimatorState& state = states[current_];
    const double length = state.length;
    const bool hasEvents = !state.events.empty();
    const bool loop = state.loop && length > 0;
    const double t0 = stateTime_, t1 = t0 + advance;
    // Stored before events fire: a handler that reads normalizedTime sees the end of the step, and
    // the time set by a handler's Play is not overwritten.
    stateTime_ = t1;
    if (advance <= 0 || !hasEvents) return;

    if (length <= 0) {  // a pose: its events fire once, on the first step after entry
        // With length 0 every event time is clamped to 0, so this range, closed at its end, takes
        // them all.
        if (t0 == 0) FireEvents(0, 0, true);
        return;
    }
    if (!loop) {
        // Time keeps growing past the end of a clip that does not loop; the test on t0 keeps its
        // events from firing again.
        if (t0 < length) FireEvents(t0, std::min(t1, length), t1 >= length);
        return;
    }
    // Example: length 2, from 1.5 to 4.5 seconds, gives passes 0 to 2, covering 1.5 to 2, then 0
    // to 2, then 0 up to 0.5.
    int64_t first = static_cast<int64_t>(std::floor(t0 / length));
    const int64_t last = static_cast<int64_t>(std::floor(t1 / length));
    if (last - first > kMaxPassesPerStep) {
        Log::Warning("Animator on '", gameObject()->name(), "': state '", state.name, "' looped ", last - first,
                     " times in one step; events of the first passes dropped");
        // With passes 0 to 5000 this starts at 4000. There t0 - start is negative and clamps to 0,
        // so the first kept pass is covered whole.
        first = last - kMaxPassesPerStep;
    }
    for (int64_t pass = first; pass <= last; ++pass) {
        const double start = static_cast<double>(pass) * length;
        const double from = pass == first ? std::clamp(t0 - start, 0.0, length) : 0.0;
        const double to = pass == last ? std::clamp(t1 - start, 0.0, length) : length;
        // A pass that ends in this step includes its end time. The last one leaves it out, and the
        // next step picks it up as its start, so no event fires twice or is lost between steps.
        if (!FireEvents(from, to, pass < last)) return;
    }
}

bool Animator::FireEvents(double from, double to, bool passEnds) {
    const uint64_t serial = serial_;
    const int stateIndex = current_;
    for (size_t i = 0;; ++i) {
        // Re-read every time: a handler may change the lists, switch state or switch this animator off.
        if (serial_ != serial || stateIndex >= static_cast<int>(states.size())) return false;
        if (i >= states[stateIndex].events.size()) return true;
        const AnimatorState& state = states[stateIndex];
        // An event placed outside the clip is pulled to the nearest end: 3 seconds in a 2-second
        // clip fires at 2.
        const double time = std::clamp(static_cast<double>(state.events[i].time), 0.0,
                                       static_cast<double>(std::max(0.0f, state.length)));
        if (time < from || time > to || (time == to && !passEnds)) continue;
        // A copy, since the handler may change or clear the events list while Fire still uses the
        // event's strings.
        AnimationEvent event = state.events[i];
        Fire(event);
    }
}

void Animator::Fire(const AnimationEvent& event) {
    if (!AnimationEvents::Dispatch(*gameObject(), event.functionName, event.argument) &&
        !Warned("event:" + event.functionName))
        Log::Warning("Animator on '", gameObject()->name(), "': animation event '", event.functionName,
                     "' has no receiver");
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnEnable() { AnimationSystem::Get().Add(this); }

// A designer's edit may rename a state or a condition's parameter without changing any list's length.
void Animator::OnValidate() { resolvedOnce_ = false; }

void Animator::OnDisable() {
    AnimationSystem::Get().Remove(this);
    ++serial_;  // stop firing the rest of a step's events
}

}  // namespace engine
