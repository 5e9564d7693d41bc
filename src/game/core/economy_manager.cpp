#include "game/core/economy_manager.h"

#include <cmath>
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

void EconomyManager::Store(double cash) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    double clamped = std::isnan(cash) ? MainCash() : std::fmin(std::fmax(std::trunc(cash), lowest), highest);
    SetMainCash(static_cast<int32_t>(clamped));
    RefreshHud();
}

void EconomyManager::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        engine::Destroy(gameObject());
    }
}

// Every int32 sum is exact in double, so one saturating store serves all the paths.
void EconomyManager::AddToMainCash(int32_t add) { Store(static_cast<double>(MainCash()) + add); }

void EconomyManager::AddFloatToMainCash(float add) { Store(static_cast<double>(MainCash()) + static_cast<double>(add)); }

void EconomyManager::DeductFromMainCash(int32_t deduction) { Store(static_cast<double>(MainCash()) - deduction); }

void EconomyManager::SetMainCashDirect(int32_t cash) {
    SetMainCash(cash);
    RefreshHud();
}

void EconomyManager::Init() {
    int32_t farm = UpgradesManager::CurrentFarmIndex();
    if (!UpgradesManager::instance) engine::Log::Error("EconomyManager: the level scene has no UpgradesManager");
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
