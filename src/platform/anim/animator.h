#pragma once
// An animation controller: named parameters, states that each play one clip, and transitions
// between states chosen by the parameters. The renderer reads the current state (and its motion
// hint) and the normalized time to draw simple motion; the game only sets parameters, plays states
// by name and receives the clips' animation events.
//
// Each frame, after Update and the routines (so parameters set in Update count this frame), the
// animation system steps every enabled animator of an active object by the scaled frame time:
//   1. the first transition whose conditions hold is taken: transitions from "Any State" first,
//      then those of the current state, in authored order; the triggers it tested are consumed;
//      the new state starts at time 0 (no blending);
//   2. the current state's clip advances by frame time x speed x state speed; every event whose
//      time the clip passes fires once per pass of the clip (a looping clip: once per loop).
//
// Parameters: those declared in `parameters` start at their authored defaults. Setting a name that
// is not declared adds it with the setter's kind (warned once when the controller declares any
// parameters, since it is then most likely a typo); setting a declared one with the wrong kind is
// warned and ignored. Reading an unknown name gives false / 0.
//
// The animator keeps its state and parameters while disabled and simply does not advance.
//
// The names the transitions use (their states and their conditions' parameters) are looked up
// once, when the lists first step and again whenever one of them (or the parameters set so far)
// changes its length or a designer edits a field (OnValidate), not on every step: a farm steps
// dozens of characters every frame. Each step then tests only the transitions that can leave the
// current state.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_event.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"

namespace engine {

// Authored data stores the number: append new members, never reorder.
enum class AnimatorParameterType : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class AnimatorConditionMode : int32_t {
    If = 0,        // bool true / trigger set
    IfNot = 1,     // bool false
    Greater = 2,   // float or int above threshold
    Less = 3,      // float or int below threshold
    Equals = 4,    // int equal to threshold
    NotEqual = 5,  // int not equal to threshold
};

template <> struct EnumNames<AnimatorParameterType> {
    static constexpr EnumName<AnimatorParameterType> values[] = {{"float", AnimatorParameterType::Float},
                                                                 {"int", AnimatorParameterType::Int},
                                                                 {"bool", AnimatorParameterType::Bool},
                                                                 {"trigger", AnimatorParameterType::Trigger}};
};
template <> struct EnumNames<AnimatorConditionMode> {
    static constexpr EnumName<AnimatorConditionMode> values[] = {
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;

    template <class V> static void Describe(V& v) {
        v.Field("name", &AnimatorParameter::name);
        v.Field("type", &AnimatorParameter::type);
        v.Field("defaultFloat", &AnimatorParameter::defaultFloat);
        v.Field("defaultInt", &AnimatorParameter::defaultInt);
        v.Field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

struct AnimatorState {
    std::string name;
    float length = 1;  // clip length in seconds; 0: a pose whose events fire once on entry
    bool loop = true;
    float speed = 1;     // multiplies the animator's speed
    std::string motion;  // what the renderer draws: "idle", "walk", "run", "carry", "sit", "eat", "cut", ...
    std::vector<AnimationEvent> events;

    template <class V> static void Describe(V& v) {
        v.Field("name", &AnimatorState::name);
        v.Field("length", &AnimatorState::length, AtLeast(0));
        v.Field("loop", &AnimatorState::loop);
        v.Field("speed", &AnimatorState::speed, AtLeast(0));
        v.Field("motion", &AnimatorState::motion);
        v.Field("events", &AnimatorState::events);
    }
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;

    template <class V> static void Describe(V& v) {
        v.Field("mode", &AnimatorCondition::mode);
        v.Field("parameter", &AnimatorCondition::parameter);
        v.Field("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorTransition {
    static constexpr std::string_view kAnyState = "Any State";

    std::string from;  // a state name, or "Any State"
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;                 // normalized: 1 = once the clip has played through
    bool canTransitionToSelf = false;  // "Any State" transitions only: may restart the current state

    template <class V> static void Describe(V& v) {
        v.Field("from", &AnimatorTransition::from);
        v.Field("to", &AnimatorTransition::to);
        v.Field("conditions", &AnimatorTransition::conditions);
        v.Field("hasExitTime", &AnimatorTransition::hasExitTime);
        v.Field("exitTime", &AnimatorTransition::exitTime, AtLeast(0));
        v.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    }
};

class Animator final : public Component {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state
    float speed = 1;           // playback speed; 0 freezes, negative counts as 0

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // a trigger reads as whether it is set
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Switches to the state now. Without a time, a state that is already playing carries on; with
    // one, it starts at that normalized time. An unknown name is warned and changes nothing.
    void Play(std::string_view stateName);
    void Play(std::string_view stateName, float normalizedTime);

    // The current state ("" when there are no states). States are entered on first use.
    const std::string& currentStateName() const;
    const AnimatorState* currentState() const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    // Passes of the clip so far: 0.5 halfway through the first, 2.25 a quarter into the third.
    float normalizedTime() const;

    // One step: transitions, then the clip by `deltaSeconds` (the animation system calls this).
    void Advance(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("parameters", &Animator::parameters);
        v.Field("states", &Animator::states);
        v.Field("transitions", &Animator::transitions);
        v.Field("defaultState", &Animator::defaultState);
        v.Field("speed", &Animator::speed);
        v.State("_state", &Animator::stateName_);
        v.State("_stateTime", &Animator::stateTime_);
    }

private:
    struct Value {
        std::string name;
        AnimatorParameterType type;
        float f = 0;
        int32_t i = 0;
        bool b = false;
    };

    // The value of a parameter as set so far, else seeded from its declaration; null when unknown.
    const Value* Find(std::string_view name) const;
    Value* FindOrDeclare(std::string_view name, AnimatorParameterType type);
    Value* Writable(std::string_view name, AnimatorParameterType type, const char* setter);

    int StateIndex(std::string_view name) const;
    void EnsureState() const;
    void Enter(int index, float normalizedTime);
    // A transition's names as indices: its states into `states`, its conditions' parameters into
    // `values_` (-1: not known when it was looked up).
    struct ResolvedTransition {
        static constexpr int kAnyState = -1, kNoState = -2;
        int from = kNoState;
        int to = -1;
        std::vector<int> parameters;
    };
    struct ResolvedSizes {
        size_t transitions = 0, states = 0, parameters = 0, values = 0;
        bool operator==(const ResolvedSizes&) const = default;
    };
    ResolvedSizes Sizes() const { return {transitions.size(), states.size(), parameters.size(), values_.size()}; }
    void ResolveTransitions();

    // Takes the first transition that applies (consuming the triggers it tested); false when none.
    bool TakeTransition();
    // The index of the state transition `index` leads to if it applies now, else -1.
    int Eligible(size_t index);
    bool Holds(const AnimatorCondition& condition, int value) const;
    void AdvanceClip(double clipSeconds);
    // Fires the events of the current state with times in [from, to) of one pass (`to` inclusive
    // at the end of a pass). False when a handler switched state or switched this animator off.
    bool FireEvents(double from, double to, bool passEnds);
    void Fire(const AnimationEvent& event);
    // True when `key` was reported before for an object of this name; otherwise remembers it, so
    // each problem is warned once.
    bool Warned(const std::string& key) const;

    mutable std::vector<Value> values_;  // parameters touched so far (seeded lazily from declarations)
    mutable int current_ = -1;           // index into states; -1 before the first state is entered
    mutable std::string stateName_;
    mutable double stateTime_ = 0;  // seconds into the current state, counting every pass
    uint64_t serial_ = 0;           // changes when a state is entered or the animator switches off
    std::vector<ResolvedTransition> resolved_;
    // Indices into `transitions`, in authored order: those from "Any State", and those of each state.
    std::vector<size_t> fromAnyState_;
    std::vector<std::vector<size_t>> fromState_;
    ResolvedSizes resolvedFor_;
    bool resolvedOnce_ = false;
};

}  // namespace engine
