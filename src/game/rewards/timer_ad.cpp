/*
 * Drains a bar in fixed steps; when the time is used up, the countdown pauses itself and shows a
 * panel that stays until a restart hides it. Both cash answers go through Restart and then add a
 * gift of their own size. One pause flag serves the day's end, the level transfer and outside
 * callers, so a restart lifts it whoever set it.
 */
#include "game/rewards/timer_ad.h"

#include "game/rewards/cash_burst.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

void TimerAd::Awake() {
    instance = this;
    timer = delay;
}

void TimerAd::FixedUpdate() {
    if (pause) return;
    if (timer > 0) {
        timer -= engine::Time::deltaTime();
        // With a delay of 2 and 0.5 left the bar stands at 0.25; a delay of 0 gives an empty bar
        // instead of a division by zero.
        if (dayTimerFiller) dayTimerFiller->fillAmount = delay > 0 ? timer / delay : 0;
        return;
    }
    // The day is over: the countdown waits for the panel's answer.
    timer = 0;
    // Keeps the following steps from reaching this point again while the panel waits.
    pause = true;
    if (dayCompleteBanner) dayCompleteBanner->SetActive(true);
}

void TimerAd::Restart() {
    if (dayCompleteBanner) dayCompleteBanner->SetActive(false);
    pause = false;
    timer = delay;
    if (dayTimerFiller) dayTimerFiller->fillAmount = 1;
}

void TimerAd::ContinueWorking(bool cash, bool /*isAd*/) {
    Restart();
    if (cash) ShowCash(kContinueCashPerIcon);
}

void TimerAd::On3X() {
    Restart();
    ShowCash(kTripleCashPerIcon);
}

void TimerAd::ShowCash(int32_t cashPerIcon) { Rewards::PlayCashBurst(cashAnimation.get(), cashPerIcon); }

void TimerAd::ShowFrame(bool value) {
    if (!dayTimerFiller) return;
    if (engine::Transform* frame = dayTimerFiller->transform()->parent()) frame->gameObject()->SetActive(value);
}

void TimerAd::LevelTransfering(bool value) {
    if (value) {
        pause = true;
        ShowFrame(false);
        return;
    }
    if (dayTimerFiller) dayTimerFiller->fillAmount = 1;
    ShowFrame(true);
    ContinueWorking(false, false);
}

void TimerAd::Init() { StartCoroutine(StartUp()); }

engine::Routine TimerAd::StartUp() {
    ShowFrame(false);
    co_await engine::WaitForSeconds{kInitHiddenSeconds};
    if (dayTimerFiller) dayTimerFiller->fillAmount = 1;
    ShowFrame(true);
    ContinueWorking(false, false);
}
