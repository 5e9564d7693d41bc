/*
 * Runs a button that pays cash and then locks until a wall-clock end time kept in the preferences.
 * StartTimer creates or resumes the lock, Update counts it down, Unlock marks the reward as
 * waiting, and FreeCash pays and starts the next lock. The state is shared between the saved end
 * text, its copy in memory and the completed flag, so the order in which these are cleared
 * matters. Economy events show or hide the button while the component is enabled.
 */
#include "game/rewards/counter_script.h"

#include <cstdio>
#include <ctime>

#include "game/core/economy_manager.h"
#include "game/core/saved_keys.h"
#include "game/rewards/cash_burst.h"
#include "game/settings/audio_manager.h"
#include "platform/core/format.h"
#include "platform/prefs/pref_store.h"
#include "platform/tween/tween_animation.h"

namespace {

using Clock = engine::WallClock;

// "M/D/YYYY h:mm:ss AM|PM" or "M/D/YYYY H:mm:ss", the en-US and invariant texts of a date-time.
std::optional<Clock::TimePoint> ParseLocaleText(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    char half[3] = {};
    // The %n count is not part of sscanf's result, so 7 means six numbers and the half-day mark.
    // Comparing it with the text's length refuses anything left over, such as "PMx".
    bool twelveHour = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[APM]%n", &month, &day, &year, &hour, &minute,
                                  &second, half, &consumed) == 7 &&
                      consumed == static_cast<int>(text.size());
    if (!twelveHour) {
        consumed = 0;
        if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%n", &month, &day, &year, &hour, &minute, &second, &consumed) != 6 ||
            consumed != static_cast<int>(text.size()))
            return std::nullopt;
    }
    if (twelveHour) {
        std::string meridiem = half;
        if ((meridiem != "AM" && meridiem != "PM") || hour < 1 || hour > 12) return std::nullopt;
        // The remainder turns hour 12 into 0 before the half day is added: 12 AM gives 0, 12 PM
        // gives 12 and 2 PM gives 14.
        hour = hour % 12 + (meridiem == "PM" ? 12 : 0);
    }
    char iso[64];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    Clock::TimePoint end;
    if (!Clock::Parse(iso, end)) return std::nullopt;
    return end;
}

}  // namespace

bool CounterScript::completed() { return engine::PrefStore::GetInt(SavedKeys::kActive, 0) == 1; }

void CounterScript::SetCompleted(bool value) { engine::PrefStore::SetInt(SavedKeys::kActive, value ? 1 : 0); }

std::string CounterScript::LockEndText(Clock::TimePoint end) { return Clock::ToIso(end) + "Z"; }

// Reverses LockEndText: the "Z" is cut off before the clock parses the rest. The locale form is
// tried second, on the text as it was given.
std::optional<Clock::TimePoint> CounterScript::ParseLockEnd(const std::string& text) {
    std::string iso = text.ends_with('Z') ? text.substr(0, text.size() - 1) : text;
    Clock::TimePoint end;
    if (Clock::Parse(iso, end)) return end;
    return ParseLocaleText(text);
}

int32_t CounterScript::RewardAmount() { return EconomyManager::instance ? EconomyManager::instance->dailyRewardAmount : 0; }

void CounterScript::OnEnable() {
    // The handlers hold a Ref and test it, so an event that arrives after the component is gone
    // does nothing.
    engine::Ref<CounterScript> self = this;
    startToken_ = EconomyManager::StartTimer.Subscribe([self] {
        if (self) self->StartTimer();
    });
    hideToken_ = EconomyManager::Hidetimer.Subscribe([self] {
        if (self) self->HideTimer();
    });
}

void CounterScript::OnDisable() {
    EconomyManager::StartTimer.Unsubscribe(startToken_);
    EconomyManager::Hidetimer.Unsubscribe(hideToken_);
}

void CounterScript::Start() {
    engine::Ref<CounterScript> self = this;
    if (_freeCashButton)
        _freeCashButton->onClick.AddListener([self] {
            if (self) self->FreeCash();
        });
    _timeTargetString = engine::PrefStore::GetString(SavedKeys::kTimeTarget, "");
    ShowButton(true);
}

void CounterScript::ShowButton(bool value) {
    if (_freeCashButton) _freeCashButton->gameObject()->SetActive(value);
}

void CounterScript::StartTimer() {
    ShowButton(true);
    if (cashAmount) cashAmount->text = engine::Format::N0(RewardAmount());
    _timeTargetString = engine::PrefStore::GetString(SavedKeys::kTimeTarget, "");
    // A saved end keeps its lock running, and a waiting reward must not be locked again. Only when
    // neither holds is a new end computed and saved.
    if (!_timeTargetString.empty() || completed()) return;
    auto end = Clock::Now() + std::chrono::hours(_hoursToWait) + std::chrono::minutes(_minutesToWait);
    _timeTargetString = LockEndText(end);
    engine::PrefStore::SetString(SavedKeys::kTimeTarget, _timeTargetString);
}

void CounterScript::HideTimer() { ShowButton(false); }

void CounterScript::Update() {
    if (_timeTargetString.empty()) return;
    Clock::TimePoint now = Clock::Now();
    // A saved end that no longer reads counts as run out: a lock never lasts for good.
    if (_timeTargetString != parsedText_) {
        parsedText_ = _timeTargetString;
        parsedEnd_ = ParseLockEnd(parsedText_);
    }
    Clock::TimePoint end = parsedEnd_.value_or(now);
    bool over = now >= end;
    if (_freeCashButton) _freeCashButton->interactable = over;
    if (over) {
        Unlock();
        return;
    }
    // Whole seconds rounded up: the label never reads 00:00:00 while the lock still runs.
    auto left = std::chrono::ceil<std::chrono::seconds>(end - now).count();
    if (_timeText) {
        _timeText->gameObject()->SetActive(true);
        // For 3725 seconds left this writes "01:02:05": 3725 / 3600 is 1, 62 % 60 is 2 and 3725 %
        // 60 is 5. Hours are not wrapped at 24.
        if (left != shownSeconds_)
            _timeText->text = engine::Format::TwoDigits(left / 3600) + ":" + engine::Format::TwoDigits(left / 60 % 60) +
                              ":" + engine::Format::TwoDigits(left % 60);
        shownSeconds_ = left;
    }
}

// Clearing the text in memory stops Update from coming here every frame. The saved text stays
// until FreeCash empties it, so a later StartTimer or restart reads the expired end and unlocks
// again.
void CounterScript::Unlock() {
    if (_timeText) _timeText->gameObject()->SetActive(false);
    SetCompleted(true);
    _timeTargetString.clear();
    if (_freeCashButton)
        if (auto* pulse = _freeCashButton->GetComponent<engine::TweenAnimation>()) pulse->DORestartById(kPulseTween);
}

void CounterScript::FreeCash() {
    // The flag and the saved end must both be cleared before StartTimer below, which reads them
    // again and would return without starting a new lock.
    SetCompleted(false);
    if (EconomyManager::instance) EconomyManager::instance->Earn(RewardAmount(), CashFlow::rewards);
    if (AudioManager::instance) AudioManager::instance->Play("win", 0);
    Rewards::PlayCashBurst(cashBurst.get());
    engine::PrefStore::SetString(SavedKeys::kTimeTarget, "");
    _timeTargetString.clear();
    StartTimer();
    engine::PrefStore::SetInt(SavedKeys::kHours, _hoursToWait);
    engine::PrefStore::SetInt(SavedKeys::kMins, _minutesToWait);
}
