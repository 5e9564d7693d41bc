#pragma once
// The working-day timer of the HUD: a bar drains over `delay` seconds of physics time; empty, it
// stops and shows the day-complete panel, answered by continuing with a small cash gift or a
// triple one. A rewarded ad watched elsewhere refills it; the map and the walk to the next farm
// pause it.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class TimerAd : public engine::Component {
public:
    static inline engine::Ref<TimerAd> instance;
    // Cash per icon of the continue and the triple gift.
    static constexpr int32_t kContinueCashPerIcon = 5;
    static constexpr int32_t kTripleCashPerIcon = 15;
    static constexpr float kInitHiddenSeconds = 3;

    float delay = 2;                              // the length of a working day
    engine::Ref<engine::Image> dayTimerFiller;    // the draining bar; its parent is the bar's frame
    engine::Ref<engine::Text> timerText;          // not used
    engine::Ref<engine::GameObject> dayCompleteBanner;
    engine::Ref<engine::GameObject> cashAnimation;  // a cash burst that plays when created
    float timer = 0;
    bool pause = false;

    void Awake() override;
    void FixedUpdate() override;

    // A full bar on the next step: after a rewarded choice anywhere.
    void ResetAdTimer() { timer = delay; }
    void ResetAdTimerHere() { ResetAdTimer(); }
    // Hides the panel and runs a full day again; `cash` gives the small gift. `isAd` changes nothing.
    void ContinueWorking(bool cash, bool isAd);
    void OnContinue() { ContinueWorking(true, false); }
    void On3X();
    // True while the farmer walks to the next farm: paused, the bar hidden; false as it loads.
    void LevelTransfering(bool value);
    void SetPause(bool value) { pause = value; }
    // Hides the bar for a moment, then runs a full day.
    void Init();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("delay", &TimerAd::delay, engine::AtLeast(0));
        v.Field("dayTimerFiller", &TimerAd::dayTimerFiller);
        v.Field("timerText", &TimerAd::timerText);
        v.Field("dayCompleteBanner", &TimerAd::dayCompleteBanner);
        v.Field("cashAnimation", &TimerAd::cashAnimation);
        v.State("timer", &TimerAd::timer);
        v.State("pause", &TimerAd::pause);
    }

private:
    void Restart();
    void ShowCash(int32_t cashPerIcon);
    void ShowFrame(bool value);
    engine::Routine StartUp();
};
