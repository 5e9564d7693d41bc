/*
 * Brings trucks to the bay one after another. A flag saved per farm picks the start: at 0
 * AddFirstTruck plays the cut-scene, at 1 Init makes a truck directly. MakeTruck stores each new
 * truck in currentTruck, which the later steps act on, and NextTruck sends that one away and then
 * brings its successor.
 */
#include "game/selling/truck_manager.h"

#include "game/core/saved_keys.h"
#include "game/core/ui_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/upgrades_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/data/hot_reload.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"

namespace {

std::string FirstTruckKey() { return SavedKeys::FirstTruckUnlock(UpgradesManager::CurrentFarmIndex()); }

int32_t FirstTruckState() { return engine::PrefStore::GetInt(FirstTruckKey(), 0); }

// The cut-scene: the stick goes and the view shows the bay while the first truck drives in.
void ShowTheBay(bool value) {
    // The stick and the follow camera take the opposite of value, so the closing call with false
    // gives both back to the player.
    if (UiManager::instance) UiManager::instance->EnableJoystick(!value);
    if (CameraManager::instance) {
        CameraManager::instance->EnableTruckLocationCam(value);
        CameraManager::instance->EnablePlayerFollowCam(!value);
    }
}

}  // namespace

void TruckManager::Init() {
    if (FirstTruckState() != 1) return;
    // A designer's reload (--watch) is no level start: the truck stands at the bay as it stood.
    if (engine::HotReload::ActiveSceneReloaded())
        StandAtTheBay();
    else
        AddNewTruck();
}

void TruckManager::StandAtTheBay() {
    TruckScript* truck = MakeTruck(engine::Quaternion::identity());
    // Without a bay position the truck stays where it was made and shows no demand.
    if (truck == nullptr || !reachedPos) return;
    truck->transform()->SetPosition(reachedPos->position());
    truck->EnableDemand();
}

void TruckManager::AddFirstTruck() {
    if (FirstTruckState() == 0) StartCoroutine(FirstTruck());
}

TruckScript* TruckManager::MakeTruck(engine::Quaternion rotation) {
    if (!truckPrefab || !instantiatePos) {
        engine::Log::Error("TruckManager '", name(), "' has no truck template or no place to make trucks");
        return nullptr;
    }
    engine::GameObject* truck = engine::Instantiate(truckPrefab.get(), instantiatePos->position(), rotation);
    currentTruck = truck->GetComponent<TruckScript>();
    if (!currentTruck) engine::Log::Error("TruckManager '", name(), "': the truck template has no TruckScript");
    return currentTruck.get();
}

void TruckManager::AddNewTruck() {
    if (TruckScript* truck = MakeTruck(engine::Quaternion::identity())) truck->MoveToTargetPosition(reachedPos.get());
}

engine::Routine TruckManager::FirstTruck() {
    // Saved before the first wait, so a game closed during the cut-scene does not replay it; the
    // next Init brings a truck the ordinary way.
    engine::PrefStore::SetInt(FirstTruckKey(), 1);
    MakeTruck(engine::Quaternion::Euler(kFirstTruckTilt, 0, 0));
    co_await engine::WaitForSeconds{kCutSceneDelay};
    ShowTheBay(true);
    // MakeTruck may have failed, or the truck may have gone during the wait, so it is tested again
    // here.
    if (currentTruck) currentTruck->MoveToTargetPosition(reachedPos.get());
    co_await engine::WaitForSeconds{kCutSceneSeconds};
    ShowTheBay(false);
}

void TruckManager::NextTruck(float delay) {
    // A departure already recorded in truckCol blocks another, so repeated calls cannot send for
    // two trucks.
    if (truckCol || !currentTruck) return;
    pauseProcess = true;
    // Nobody can load it any more.
    for (engine::Collider* volume : currentTruck->GetComponents<engine::Collider>())
        if (volume->isTrigger()) engine::Destroy(volume);
    truckCol = StartCoroutine(Departure(delay));
}

engine::Routine TruckManager::Departure(float delay) {
    co_await engine::WaitForSeconds{delay};
    if (currentTruck) currentTruck->MoveToExit(exitPos.get());
    // The delay counts twice: with a delay of 2, the truck leaves after 2 seconds and the next is
    // made 2 + kNextTruckAfterExit seconds later.
    co_await engine::WaitForSeconds{delay + kNextTruckAfterExit};
    AddNewTruck();
}

void TruckManager::On_TruckPlacingAnimation() {
    // Punches do not overlap, since a second would start while the scale is still off its rest
    // size.
    if (truckAnim.IsActive() || !currentTruck) return;
    engine::Ref<TruckManager> self = this;
    truckAnim = engine::Tween::PunchScale(currentTruck->transform(), truckPunchValue, truckPunchDuration, kPunchVibrato,
                                          kPunchElasticity)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self] {
                        // Clearing the handle drops the finished tween; the manager may be
                        // destroyed before the tween ends, hence the test.
                        if (self) self->truckAnim = {};
                    });
}
