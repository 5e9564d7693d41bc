/*
 * Turns the authored fields of a component into a running tween and passes play, restart, pause,
 * complete and kill calls on to it. The tween last made is held in tween_. While that handle is
 * active, DOPlay and DORestart act on the tween; once it is inactive they build a new one through
 * Make, from the fields as they are then. The calls by id pick the matching animations and go
 * through the same two methods.
 */
#include "platform/tween/tween_animation.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine {

void TweenAnimation::Start() {
    // A handle already active means the animation was played before Start; making another tween
    // would leave two running on one transform.
    if (autoPlay && !tween_.IsActive()) tween_ = Make();
}

void TweenAnimation::OnDestroy() { DOKill(); }

Tween TweenAnimation::Make() {
    Transform* t = transform();
    Tween made;
    switch (animationType) {
        case TweenAnimationType::Move: made = Tween::Move(t, endValue, duration); break;
        case TweenAnimationType::LocalMove: made = Tween::LocalMove(t, endValue, duration); break;
        case TweenAnimationType::Rotate: made = Tween::Rotate(t, endValue, duration); break;
        case TweenAnimationType::LocalRotate: made = Tween::LocalRotate(t, endValue, duration); break;
        case TweenAnimationType::Scale: made = Tween::Scale(t, endValue, duration); break;
        case TweenAnimationType::PunchScale: made = Tween::PunchScale(t, endValue, duration, vibrato, elasticity); break;
        case TweenAnimationType::Jump: made = Tween::Jump(t, endValue, jumpPower, jumps, duration); break;
        case TweenAnimationType::LocalJump: made = Tween::LocalJump(t, endValue, jumpPower, jumps, duration); break;
    }
    if (useEaseCurve)
        made.SetEase(easeCurve);
    else
        made.SetEase(easeType);
    // The tween keeps the callback after Make returns, so it tests a Ref to the component before
    // raising onComplete.
    Ref<TweenAnimation> self(this);
    // SetRelative still counts here, because start values are read at the tween's first step and
    // not when it is made.
    return made.SetRelative(isRelative)
        .SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetAutoKill(autoKill)
        .SetIgnoreTimeScale(ignoreTimeScale)
        .SetId(id)
        .OnComplete([self] {
            if (self) self->onComplete.Invoke();
        });
}

void TweenAnimation::DOPlay() {
    if (tween_.IsActive())
        tween_.Play();
    else
        tween_ = Make();
}

void TweenAnimation::DORestart() {
    if (tween_.IsActive())
        tween_.Restart();
    else
        tween_ = Make();
}

void TweenAnimation::DOPause() { tween_.Pause(); }

void TweenAnimation::DOComplete() { tween_.Complete(); }

// Kills without completing, so onComplete stays silent. With the handle cleared, the next DOPlay
// or DORestart makes a new tween.
void TweenAnimation::DOKill() {
    tween_.Kill();
    tween_ = {};
}

void TweenAnimation::DOPlayById(const std::string& animationId) {
    for (TweenAnimation* a : gameObject()->GetComponents<TweenAnimation>())
        if (a->id == animationId) a->DOPlay();
}

void TweenAnimation::DORestartById(const std::string& animationId) {
    for (TweenAnimation* a : gameObject()->GetComponents<TweenAnimation>())
        if (a->id == animationId) a->DORestart();
}

void TweenAnimation::PlayAllById(const std::string& animationId) {
    for (TweenAnimation* a : FindObjectsOfType<TweenAnimation>(true))
        if (a->id == animationId) a->DOPlay();
}

void TweenAnimation::RestartAllById(const std::string& animationId) {
    for (TweenAnimation* a : FindObjectsOfType<TweenAnimation>(true))
        if (a->id == animationId) a->DORestart();
}

}  // namespace engine
