#include "game/core/game_manager.h"

#include "game/core/economy_manager.h"
#include "game/core/saved_keys.h"
#include "game/core/ui_manager.h"
#include "game/progression/onboarding_controller.h"
#include "game/rewards/cash_reward_3d.h"
#include "game/rewards/rv_rewards.h"
#include "game/selling/truck_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/hot_reload.h"
#include "platform/prefs/pref_store.h"
#include "sdk/monetization/ad_manager.h"

using Tern::Monetization::AdManager;

namespace {

// The HUD's offers show (one by one on a first device) and the roaming gifts' timer starts.
void StartRewards() {
    if (RV_RewardsController::instance) RV_RewardsController::instance->EnableReward();
    if (CashReward3DController::instance) CashReward3DController::instance->Init();
}

}  // namespace

void GameManager::Awake() {
    instance = this;
    // A designer's reload (--watch) keeps the saved game, whatever the switch says.
    if (isPlayerPrefClear && !engine::HotReload::ActiveSceneReloaded()) engine::PrefStore::DeleteAll();
}

void GameManager::Start() {
    Init();
    AdManager::StartTimerAd();
    AdManager::ShowBanner();
    StartRewards();
    // Guidance shows only in the first level scene ever started on this device; a designer's
    // reload of that scene carries on with its guidance.
    if (!engine::HotReload::ActiveSceneReloaded())
        guidedStart_ = engine::PrefStore::GetInt(SavedKeys::kOneTime, 0) == 0;
    if (!guidedStart_) {
        if (OnBoardingController::instance)
            OnBoardingController::instance->DisableAllOnboarding();
        else
            engine::Log::Error("GameManager: the level scene has no OnBoardingController");
    } else {
        engine::PrefStore::SetInt(SavedKeys::kOneTime, 1);
    }
}

void GameManager::Init() {
    StopAllCoroutines();
    engine::Time::SetTimeScale(1);
    gameState = GameStates::Loading;
    if (EconomyManager::instance)
        EconomyManager::instance->Init();
    else
        engine::Log::Error("GameManager: the level scene has no EconomyManager");
    if (UiManager::instance) {
        UiManager::instance->SetMainCash();
        UiManager::instance->EnableJoystick(true);
    } else {
        engine::Log::Error("GameManager: the level scene has no UiManager");
    }
    if (TruckManager::instance) TruckManager::instance->Init();
    if (gameState == GameStates::Loading) gameState = GameStates::Ready;
}
