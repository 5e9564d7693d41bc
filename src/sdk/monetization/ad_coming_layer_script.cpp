/*
 * Delays a full-screen ad behind a countdown layer. ShowAdBreakLayer passes the ad's action to the
 * Countdown routine, and the routine handle marks a countdown as running until it ends or
 * DisableAdLayer cuts it short.
 */
#include "sdk/monetization/ad_coming_layer_script.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "sdk/core/custom_debug.h"
#include "sdk/monetization/ad_manager.h"

namespace Tern::Monetization {

namespace {
constexpr int kCountdownSteps = 3;
}

void AdComingLayerScript::ShowAdBreakLayer(bool shouldShow, std::function<void()> showAdAction) {
    if (!shouldShow) {
        if (showAdAction) showAdAction();
        return;
    }
    // Activated before the routine starts, because an inactive object stops its routines.
    gameObject()->SetActive(true);
    if (!AdManager::OnAdBreakLayerDisplayEvent.empty()) AdManager::OnAdBreakLayerDisplayEvent.Invoke(true);
    if (_adBreakCol) return;
    _adBreakCol = StartCoroutine(Countdown(std::move(showAdAction)));
}

engine::Routine AdComingLayerScript::Countdown(std::function<void()> showAdAction) {
    _timer = kCountdownSteps;
    ShowTimer();
    // The label reads 3, 2, 1, 0, with three waits before the action.
    while (_timer > 0) {
        co_await engine::WaitForSecondsRealtime{_waitStep};
        UpdateTimer();
    }
    CustomDebug::Log("Show Ad After Timer");
    // Cleared before the action, so the action itself may start a new countdown.
    _adBreakCol = {};
    if (showAdAction) showAdAction();
}

void AdComingLayerScript::DisableAdLayer() {
    // A stopped routine never reaches its own clearing; a handle left set would block the next
    // countdown.
    _adBreakCol = {};
    gameObject()->SetActive(false);  // stops a running countdown
    if (!AdManager::OnAdBreakLayerDisplayEvent.empty()) AdManager::OnAdBreakLayerDisplayEvent.Invoke(false);
}

void AdComingLayerScript::UpdateTimer() {
    // Clamped at 0 because UpdateTimer is public and may be called outside a countdown.
    _timer = std::max(0, _timer - 1);
    ShowTimer();
}

void AdComingLayerScript::ShowTimer() {
    if (_timerText) _timerText->text = std::to_string(_timer);
}

}  // namespace Tern::Monetization
