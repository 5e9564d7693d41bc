/*
 * Keeps the cash balance in the PrefStore and reports its changes. Earn, Spend and the float
 * variant read the balance, add or subtract in double and pass the result to Store, which clamps
 * it, writes it, refreshes the HUD and only then raises CashMoved. SetMainCash is the bare write,
 * with no HUD refresh and no event. Init picks the start pile's visibility and the onboarding step
 * from this farm's saved flag.
 */
#include "game/core/economy_manager.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/core/saved_keys.h"
#include "game/core/ui_manager.h"
#include "game/progression/onboarding_controller.h"
#include "game/progression/upgrades_manager.h"
#include "game/selling/cash_genrator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

namespace {

void RefreshHud() {
    if (UiManager::instance)
        UiManager::instance->SetMainCash();
    else
        engine::Log::Error("EconomyManager: the level scene has no UiManager to show the balance");
}

}  // namespace

int32_t EconomyManager::MainCash() { return engine::PrefStore::GetInt(SavedKeys::kMainCash, 0); }

void EconomyManager::SetMainCash(int32_t cash) { engine::PrefStore::SetInt(SavedKeys::kMainCash, cash); }

void EconomyManager::Store(double cash, CashFlow flow) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    const int32_t before = MainCash();
    // NaN keeps the old balance, since casting it to an integer is undefined; 12.9 is stored as 12
    // and 3e9 as 2147483647.
    double clamped = std::isnan(cash) ? before : std::fmin(std::fmax(std::trunc(cash), lowest), highest);
    const int32_t after = static_cast<int32_t>(clamped);
    SetMainCash(after);
    RefreshHud();
    // Earning 100 at a balance of 2147483600 reports 47, the part that fitted.
    const int64_t moved = static_cast<int64_t>(after) - before;
    if (moved != 0) CashMoved.Invoke(flow, moved);
}

void EconomyManager::Awake() {
    // The first manager to wake keeps the role; a later one removes its whole game object.
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        engine::Destroy(gameObject());
    }
}

// Every int32 sum is exact in double, so one saturating store serves all the paths.
void EconomyManager::Earn(int32_t amount, CashFlow from) { Store(static_cast<double>(MainCash()) + amount, from); }

void EconomyManager::Spend(int32_t amount, CashFlow on) { Store(static_cast<double>(MainCash()) - amount, on); }

void EconomyManager::AddFloatToMainCash(float add) {
    Store(static_cast<double>(MainCash()) + static_cast<double>(add), CashFlow::other);
}

// Passes through Store, so unlike SetMainCash it updates the HUD and reports the difference.
void EconomyManager::SetMainCashDirect(int32_t cash) { Store(cash, CashFlow::other); }

void EconomyManager::Init() {
    int32_t farm = UpgradesManager::CurrentFarmIndex();
    if (!UpgradesManager::instance) engine::Log::Error("EconomyManager: the level scene has no UpgradesManager");
    // Only a stored 1 counts as collected, so a farm without an entry still gets its pile.
    bool startCashCollected = engine::PrefStore::GetInt(SavedKeys::StartCashLevel(farm), 0) == 1;
    OnBoardingController* onboarding = OnBoardingController::instance.get();
    if (onboarding == nullptr) engine::Log::Error("EconomyManager: the level scene has no OnBoardingController");
    if (!startCashGenerator) engine::Log::Error("EconomyManager: the level scene has no start cash pile");
    if (startCashCollected) {
        if (startCashGenerator) startCashGenerator->gameObject()->SetActive(false);
        if (onboarding) onboarding->EnableOnBoarding("firstFish", true, true);
    } else {
        if (startCashGenerator) startCashGenerator->gameObject()->SetActive(true);
        if (onboarding) onboarding->EnableOnBoarding("PickCash", true, true);
    }
    StartRewardTimer();
}

void EconomyManager::StartRewardTimer() {
    if (!StartTimer.empty()) StartTimer.Invoke();
}
