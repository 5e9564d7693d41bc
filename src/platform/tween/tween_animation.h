#pragma once
// An authored tween on a scene object: what to animate, to where, for how long and how, set in the
// scene data. It plays at Start when `autoPlay` is set; otherwise game code or an authored event
// plays it. Several animations on one object can share an id and be played together by it.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/math.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace engine {

// Authored data stores the number: append new members, never reorder.
enum class TweenAnimationType : int32_t {
    Move = 0,         // world position to endValue
    LocalMove = 1,    // local position to endValue
    Rotate = 2,       // world rotation to the Euler angles endValue
    LocalRotate = 3,  // local rotation to the Euler angles endValue
    Scale = 4,        // local scale to endValue
    PunchScale = 5,   // local scale punched by endValue (vibrato, elasticity)
    Jump = 6,         // world position to endValue in hops (jumpPower, jumps)
    LocalJump = 7,    // local position to endValue in hops
};

class TweenAnimation : public Component {
public:
    std::string id;
    TweenAnimationType animationType = TweenAnimationType::Move;
    Vector3 endValue{};
    bool isRelative = false;  // endValue is an offset (rotations add Euler angles)
    float duration = 1;
    float delay = 0;
    Ease easeType = kDefaultEase;
    bool useEaseCurve = false;  // ease by easeCurve instead of easeType
    AnimationCurve easeCurve;
    int32_t loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    float jumpPower = 1;
    int32_t jumps = 1;
    int32_t vibrato = 10;
    float elasticity = 1;
    bool ignoreTimeScale = false;
    bool autoPlay = true;
    bool autoKill = true;  // false: the finished tween is kept, so a restart reuses its start values
    EventList onComplete;   // at the end of the last loop

    void Start() override;
    void OnDestroy() override;

    // Plays the tween: resumes a paused one, makes one when there is none (never made, killed or
    // finished and auto-killed).
    void DOPlay();
    // Plays the tween from its start, delay included, making it when there is none.
    void DORestart();
    void DOPause();
    void DOComplete();
    void DOKill();
    // The same, for every animation with this id on this scene object (this one included if it matches).
    void DOPlayById(const std::string& animationId);
    void DORestartById(const std::string& animationId);
    // The same, for every animation with this id in the scene.
    static void PlayAllById(const std::string& animationId);
    static void RestartAllById(const std::string& animationId);

    Tween tween() const { return tween_; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("id", &TweenAnimation::id);
        v.Field("animationType", &TweenAnimation::animationType);
        v.Field("endValue", &TweenAnimation::endValue);
        v.Field("isRelative", &TweenAnimation::isRelative);
        v.Field("duration", &TweenAnimation::duration);
        v.Field("delay", &TweenAnimation::delay);
        v.Field("easeType", &TweenAnimation::easeType);
        v.Field("useEaseCurve", &TweenAnimation::useEaseCurve);
        v.Field("easeCurve", &TweenAnimation::easeCurve);
        v.Field("loops", &TweenAnimation::loops);
        v.Field("loopType", &TweenAnimation::loopType);
        v.Field("jumpPower", &TweenAnimation::jumpPower);
        v.Field("jumps", &TweenAnimation::jumps);
        v.Field("vibrato", &TweenAnimation::vibrato);
        v.Field("elasticity", &TweenAnimation::elasticity);
        v.Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale);
        v.Field("autoPlay", &TweenAnimation::autoPlay);
        v.Field("autoKill", &TweenAnimation::autoKill);
        v.Field("onComplete", &TweenAnimation::onComplete);
    }

private:
    Tween Make();

    Tween tween_;
};

}  // namespace engine
