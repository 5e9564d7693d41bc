#pragma once
// The daily free-cash button of the HUD: it pays the economy's dailyRewardAmount, then locks for
// `_hoursToWait` h `_minutesToWait` min, counting down on its label. The lock's end is saved
// ("timeTarget"), so it survives restarts; "Active" is 1 while an ended lock's reward waits.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class CounterScript : public engine::Component {
public:
    static constexpr const char* kPulseTween = "pulse";  // the button's pulse while the reward waits

    engine::Ref<engine::Text> _timeText;
    std::string _timeTargetString;  // the lock's end as saved; empty while no lock runs
    engine::Ref<engine::Button> _freeCashButton;
    int32_t _hoursToWait = 0;
    int32_t _minutesToWait = 0;
    engine::Ref<engine::Text> cashAmount;
    engine::Ref<engine::GameObject> cashBurst;  // a burst that only shows the cash flying home

    // "Active": a lock has run out and the reward waits.
    static bool completed();
    static void SetCompleted(bool value);

    // The lock's end as saved text: ISO-8601 UTC ("2026-12-25T14:00:00Z"), or the locale text
    // older builds wrote ("12/25/2026 2:00:00 PM", "12/25/2026 14:00:00"), read as the game's clock.
    // Empty for anything else: the lock counts as run out.
    static std::optional<engine::WallClock::TimePoint> ParseLockEnd(const std::string& text);
    static std::string LockEndText(engine::WallClock::TimePoint end);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void FreeCash();
    // Shows the button and starts a lock unless one runs or a reward waits.
    void StartTimer();
    void HideTimer();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("_timeText", &CounterScript::_timeText);
        v.State("_timeTargetString", &CounterScript::_timeTargetString);
        v.Field("_freeCashButton", &CounterScript::_freeCashButton);
        v.Field("_hoursToWait", &CounterScript::_hoursToWait, engine::AtLeast(0));
        v.Field("_minutesToWait", &CounterScript::_minutesToWait, engine::AtLeast(0));
        v.Field("cashAmount", &CounterScript::cashAmount);
        v.Field("cashBurst", &CounterScript::cashBurst);
    }

private:
    void ShowButton(bool value);
    void Unlock();
    static int32_t RewardAmount();

    engine::Event<>::Token startToken_ = 0, hideToken_ = 0;
    // Update reads the lock's end every frame: the text is parsed again only when it changed, and
    // the label written only when the whole seconds left did.
    std::string parsedText_;
    std::optional<engine::WallClock::TimePoint> parsedEnd_;
    int64_t shownSeconds_ = -1;
};
