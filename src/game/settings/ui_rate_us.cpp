/*
 * Polls the wall clock once a second and shows the rating panel when enough minutes have passed.
 * StartOver marks the start and schedules the check, CheckRateUs cancels it before showing the
 * panel, and a refusal begins a new wait. A stored agreement stops both StartOver and
 * EnableRateUs.
 */
#include "game/settings/ui_rate_us.h"

#include <chrono>

#include "game/core/saved_keys.h"
#include "platform/net/application.h"
#include "platform/prefs/pref_store.h"

namespace {

constexpr const char* kCheckName = "CheckRateUs";
constexpr float kCheckSeconds = 1;

}  // namespace

bool UIRateUs::Agreed() { return engine::PrefStore::GetInt(SavedKeys::kRateUsDemo, 0) == 1; }

void UIRateUs::StartOver() {
    if (Agreed()) return;
    _startTime = engine::WallClock::Now();
    // Cancelling by name first keeps a single repeating check when the wait restarts.
    CancelInvoke(kCheckName);
    InvokeRepeating([this] { CheckRateUs(); }, kCheckSeconds, kCheckSeconds, kCheckName);
}

void UIRateUs::CheckRateUs() {
    // The cast drops part minutes: with a limit of 5, 4 min 59 s counts as 4 and keeps waiting.
    auto elapsed = std::chrono::duration_cast<std::chrono::minutes>(engine::WallClock::Now() - _startTime);
    // The minutes part of the elapsed time, as a clock shows it (0 to 59).
    if (elapsed.count() % 60 < timeInMinutes) return;
    CancelInvoke(kCheckName);
    EnableRateUs();
}

void UIRateUs::EnableRateUs() {
    if (!Agreed() && rateUsPanel) rateUsPanel->SetActive(true);
}

void UIRateUs::OnYesRateus() {
    engine::PrefStore::SetInt(SavedKeys::kRateUsDemo, 1);
    if (rateUsPanel) rateUsPanel->SetActive(false);
    engine::Application::OpenURL(storeAppDetailsUrl + appIdentifier);
}

void UIRateUs::OnRejectRateus() {
    if (rateUsPanel) rateUsPanel->SetActive(false);
    StartOver();
}
