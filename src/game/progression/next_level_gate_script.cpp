/*
 * Plays the walk from a bought gate to the next farm as one timed routine. The gate's unlock and a
 * resumed walk-out after a restart both go through OnGateUnlock, so they open the gate and move
 * the farmer in the same way. The routine takes control from the player, moves the farmer in two
 * legs, counts the farm as completed and only then asks for the next scene.
 */
#include "game/progression/next_level_gate_script.h"

#include "game/core/level_manager.h"
#include "game/core/loading_overlays.h"
#include "game/core/saved_keys.h"
#include "game/core/ui_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/cash_unlock_system.h"
#include "game/progression/upgrades_manager.h"
#include "game/rewards/timer_ad.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

namespace {

constexpr float kToZoneSeconds = 0.5f;
// Longer than the waits that follow the start of this leg: the cover starts 1 second into it and
// the scene change is asked for 1.5 seconds later, so the farmer is still walking when the screen
// closes.
constexpr float kToRoadSeconds = 5;
constexpr float kStepWait = 1;
constexpr float kCoveredWait = 1.5f;

}  // namespace

void NextLevelGateScript::Start() {
    if (WalkOutPending()) StartCoroutine(ResumeWalkOut());
}

CashUnlockSystem* NextLevelGateScript::Zone() const {
    return cashSystem ? cashSystem->GetComponent<CashUnlockSystem>() : nullptr;
}

// On farm 2, a bought gate with the counter at 2 is pending; at 3 the farm is already counted, so
// coming back to it from the map does not walk the farmer out again.
bool NextLevelGateScript::WalkOutPending() const {
    CashUnlockSystem* zone = Zone();
    if (zone == nullptr) return false;
    zone->CheckUnlocking();
    return zone->IsUnlocked() &&
           engine::PrefStore::GetInt(SavedKeys::kMainLevelNo, 0) == UpgradesManager::CurrentFarmIndex();
}

void NextLevelGateScript::OnGateUnlock() {
    for (const auto& part : gateParts)
        if (part) part->DOPlayById(kOpenAnimation);
    LetMovePlayerToNextLevel();
}

void NextLevelGateScript::LetMovePlayerToNextLevel() {
    engine::Log::Debug("Next Level");
    StartCoroutine(WalkOut());
}

// Checks once a frame; with no loading screen, or an inactive one, the gate opens at once.
engine::Routine NextLevelGateScript::ResumeWalkOut() {
    while (UILoading::instance && UILoading::instance->onStartLoading && UILoading::instance->onStartLoading->activeInHierarchy())
        co_await engine::NextFrame{};
    OnGateUnlock();
}

engine::Routine NextLevelGateScript::WalkOut() {
    if (UiManager::instance) UiManager::instance->EnableJoystick(false);
    if (TimerAd::instance) TimerAd::instance->LevelTransfering(true);
    PlayerController* farmer = PlayerController::instance.get();
    if (farmer && cashSystem) farmer->MoveToNextLevel(cashSystem->transform(), kToZoneSeconds);
    co_await engine::WaitForSeconds{kStepWait};

    // Fetched again because the player object may have changed during the wait.
    farmer = PlayerController::instance.get();
    if (farmer) farmer->MoveToNextLevel(playerRoadTargetPos.get(), kToRoadSeconds);
    co_await engine::WaitForSeconds{kStepWait};

    // The farm counts as completed whether or not a loading screen covers the change: without one
    // the farmer would stand frozen behind the gate for good.
    if (UiLoadingRounded::instance) UiLoadingRounded::instance->LoadingIn();
    // Must come before GotoNextScene: the saved counter is what tells a restart that this walk-out
    // is done.
    if (LevelManager::instance)
        LevelManager::instance->LevelComplete();
    else
        engine::Log::Error("NextLevelGateScript: no LevelManager to count the farm as completed");
    co_await engine::WaitForSeconds{kCoveredWait};

    if (TimerAd::instance) TimerAd::instance->LevelTransfering(false);
    if (DontReload::instance)
        DontReload::instance->GotoNextScene();
    else
        engine::Log::Error("NextLevelGateScript: no DontReload to load the next farm");
}
