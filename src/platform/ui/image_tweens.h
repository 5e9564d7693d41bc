#pragma once
// Tweens of UI graphics: an image's fill, and a graphic's alpha or colour. Each tween's target is the
// graphic, so Tween::KillTweensOf(graphic) finds it and the graphic's destruction ends it silently.
//
//   DOFillAmount(timerImage, 0, timeToFinishFood).SetEase(Ease::Linear);
//   DOFade(fadeImage, 0, 0.5f).OnComplete([this] { DisableImage(); });
#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace engine {

class Graphic;
class Image;

Tween DOFillAmount(Image* image, float to, float seconds);
Tween DOFade(Graphic* graphic, float alpha, float seconds);
Tween DOColor(Graphic* graphic, Color to, float seconds);

}  // namespace engine
