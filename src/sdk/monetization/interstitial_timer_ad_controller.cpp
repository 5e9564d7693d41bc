/*
 * Counts down to a timed interstitial and refills the count whenever a full-screen ad closes.
 * LateUpdate runs the count and calls ShowInterstitial when it reaches zero, while the ad
 * manager's opened, closed and layer events pause or resume it. The count and its flags are
 * static, so starting and stopping need no instance; the canvas and the event tokens belong to the
 * component.
 */
#include "sdk/monetization/interstitial_timer_ad_controller.h"

#include <string>

#include "platform/core/time.h"
#include "sdk/core/tern_manager.h"
#include "sdk/core/tern_settings.h"
#include "sdk/monetization/ad_manager.h"

namespace Tern::Monetization {

void TimerAdCanvasScript::Init(std::function<void()> onContinue, std::function<void()> onRewardMultiply) {
    if (_continueButton) _continueButton->onClick.AddListener(std::move(onContinue));
    if (_rewardMultiplyText) _rewardMultiplyText->onClick.AddListener(std::move(onRewardMultiply));
}

void TimerAdCanvasScript::UpdateTimerText(float time) {
    // The cast drops the fraction: 4.9 reads as 4, and the last second before the ad reads as 0.
    if (_timerText) _timerText->text = "AD BREAK: " + std::to_string(static_cast<int>(time));
}

void InterstitialTimerAdController::Init(TimerAdCanvasScript* canvas) {
    _timerCanvas = canvas;
    if (!canvas) return;
    engine::Ref<InterstitialTimerAdController> self = this;
    canvas->Init(
        [self] {
            if (self) self->ShowInterstitial();
        },
        [self] {
            if (self) self->ShowRewardedVideo();
        });
    canvas->HideTimerCanvas();
}

void InterstitialTimerAdController::Initialize(bool autoStart, float interval) {
    _autoStart = autoStart;
    _delay = interval;
    ResetTimerAd();
    if (_autoStart) StartTimerAd();
}

// _startTimer lets the count run, while _processStarted remembers that a run was asked for. An
// opening ad clears only the first, so OnAdClosed can tell a paused count from a stopped one.
void InterstitialTimerAdController::StartTimerAd() { _startTimer = _processStarted = true; }
void InterstitialTimerAdController::StopTimerAd() { _startTimer = _processStarted = false; }

void InterstitialTimerAdController::ShowInterstitial() {
    engine::Ref<InterstitialTimerAdController> self = this;
    AdManager::ShowInterstitial("TimerInterstitial", [self] {
        // Time scale, count and _halt are global, so they are restored even if the component is
        // gone; only hiding the canvas needs self.
        engine::Time::SetTimeScale(1);
        ResetTimerAd();
        _halt = false;
        if (self) self->ResetAll();
    });
}

void InterstitialTimerAdController::ShowRewardedVideo() {
    engine::Ref<InterstitialTimerAdController> self = this;
    AdManager::ShowRewardedVideo("TimerAdCashReward_RV", [self](bool) {
        ResetTimerAd();
        if (self) self->ResetAll();
        _halt = false;
        engine::Time::SetTimeScale(1);
    });
}

void InterstitialTimerAdController::ResetAll() {
    if (_timerCanvas) _timerCanvas->HideTimerCanvas();
    ResetTimerAd();
}

void InterstitialTimerAdController::OnEnable() {
    engine::Ref<InterstitialTimerAdController> self = this;
    openedToken_ = AdManager::OnAdOpenedEvent.Subscribe([self] {
        if (self) self->OnAdOpened();
    });
    closedToken_ = AdManager::OnAdClosedEvent.Subscribe([self] {
        if (self) self->OnAdClosed();
    });
    layerToken_ = AdManager::OnAdBreakLayerDisplayEvent.Subscribe([](bool shown) { _stopOnAdBreak = shown; });
}

void InterstitialTimerAdController::OnDisable() {
    AdManager::OnAdOpenedEvent.Unsubscribe(openedToken_);
    AdManager::OnAdClosedEvent.Unsubscribe(closedToken_);
    AdManager::OnAdBreakLayerDisplayEvent.Unsubscribe(layerToken_);
}

void InterstitialTimerAdController::OnAdClosed() {
    ResetTimerAd();
    const TernSettings* settings = TernManager::TernSettings();
    // After StopTimerAd _processStarted is false, so a closing ad refills the count without
    // setting it running.
    if (settings && settings->enableTimerAd && _processStarted) _startTimer = true;
}

void InterstitialTimerAdController::LateUpdate() {
    timer = _timer;
    if (!_startTimer || _stopOnAdBreak || _halt) return;
    if (_timerCanvas) {
        // With an interval of 30 the canvas appears once about 25 seconds have been counted.
        if (_timer <= kCanvasSeconds) {
            _timerCanvas->UpdateTimerText(_timer);
            _timerCanvas->ShowTimerCanvas();
        } else {
            _timerCanvas->HideTimerCanvas();
        }
    }
    if (_timer <= 0) {
        // Set before the request so that later frames return at the check above instead of asking
        // again; the ad's callback clears it.
        _halt = true;
        ShowInterstitial();
        return;
    }
    _timer -= engine::Time::deltaTime();
}

void InterstitialTimerAdController::ResetState() {
    _delay = 30;
    _timer = 0;
    _startTimer = _processStarted = _autoStart = _halt = _stopOnAdBreak = false;
}

}  // namespace Tern::Monetization
