#pragma once
// The timed interstitial: while started it counts timerAdInterval seconds of game time down, shows
// its canvas ("AD BREAK: " and the seconds left) during the last 5 seconds and then asks for the
// interstitial "TimerInterstitial". Any full-screen ad freezes the count while it shows and
// restarts it from the full interval when it closes; an ad-coming overlay freezes it while it is up.
#include <cstdint>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace Tern::Monetization {

// The countdown canvas, with a button that shows the interstitial at once and one that offers a
// rewarded ad instead.
class TimerAdCanvasScript final : public engine::Component {
public:
    engine::Ref<engine::Text> _timerText;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Button> _rewardMultiplyText;  // a button, despite its name

    void Init(std::function<void()> onContinue, std::function<void()> onRewardMultiply);
    void ShowTimerCanvas() { gameObject()->SetActive(true); }
    void HideTimerCanvas() { gameObject()->SetActive(false); }
    // "AD BREAK: " and the whole seconds of `time` (toward zero).
    void UpdateTimerText(float time);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("_timerText", &TimerAdCanvasScript::_timerText);
        v.Field("_continueButton", &TimerAdCanvasScript::_continueButton);
        v.Field("_rewardMultiplyText", &TimerAdCanvasScript::_rewardMultiplyText);
    }
};

class InterstitialTimerAdController final : public engine::Component {
public:
    static constexpr float kCanvasSeconds = 5;

    float timer = 0;  // the remaining time, for display

    void Init(TimerAdCanvasScript* canvas);
    static void Initialize(bool autoStart, float interval);
    static void StartTimerAd();
    static void StopTimerAd();
    static void ResetTimerAd() { _timer = _delay; }
    void ShowInterstitial();
    void ShowRewardedVideo();
    void ResetAll();

    static bool started() { return _startTimer; }
    static bool halted() { return _halt; }
    static float remaining() { return _timer; }
    TimerAdCanvasScript* canvas() const { return _timerCanvas.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // A fresh process (tests).
    static void ResetState();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("timer", &InterstitialTimerAdController::timer);
    }

private:
    void OnAdOpened() { _startTimer = false; }
    void OnAdClosed();

    engine::Ref<TimerAdCanvasScript> _timerCanvas;
    uint64_t openedToken_ = 0, closedToken_ = 0, layerToken_ = 0;

    static inline float _delay = 30;
    static inline float _timer = 0;
    static inline bool _startTimer = false;
    static inline bool _processStarted = false;
    static inline bool _autoStart = false;
    static inline bool _halt = false;
    static inline bool _stopOnAdBreak = false;
};

}  // namespace Tern::Monetization
