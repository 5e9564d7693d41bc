/*
 * Takes one truck from arrival to removal, with tweens supplying the waits between steps. OnEnable
 * registers it as a drop area while _isFull keeps it closed, the end of the turn in
 * MoveToTargetPosition calls EnableDemand, and MoveToExit closes and unregisters it before driving
 * it off. EnableDemand also clears the manager's truckCol, so the next change-over depends on this
 * truck having opened.
 */
#include "game/selling/truck_script.h"

#include "game/progression/onboarding_controller.h"
#include "game/selling/drop_able_area_manager.h"
#include "game/selling/truck_manager.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace

void TruckScript::OnEnable() {
    _isFull = true;
    if (DropAbleAreaManager::instance) DropAbleAreaManager::instance->AddArea(this);
}

void TruckScript::MoveToTargetPosition(engine::Transform* target) {
    if (target == nullptr) return;
    engine::Tween::Move(transform(), target->position(), kDriveSeconds)
        .SetDelay(kDriveDelay)
        .SetEase(engine::Ease::OutSine);
    engine::Ref<TruckScript> self = this;
    // The turn ends at 1.7 + 1 = 2.7 s and the drive at 1 + 1 = 2 s, so opening hangs on the later
    // of the two.
    engine::Tween::Rotate(transform(), engine::Vector3::zero(), kTurnSeconds)
        .SetDelay(kTurnDelay)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([self] {
            if (self) self->EnableDemand();
        });
}

void TruckScript::EnableDemand() {
    Show(demandImage, true);
    Show(bottleImage, true);
    _isFull = false;
    ActiveArea();
    if (TruckManager::instance) TruckManager::instance->truckCol = {};
}

void TruckScript::MoveToExit(engine::Transform* target) {
    _isFull = true;
    if (DropAbleAreaManager::instance) DropAbleAreaManager::instance->RemoveTheArea(this);
    Show(smilyImage, true);
    Show(bottleImage, false);
    if (OnBoardingController::instance) OnBoardingController::instance->DisableAllOnboarding();
    // Without an exit the tween runs to the truck's own position, so its completion still destroys
    // the truck.
    engine::Vector3 exit = target ? target->position() : transform()->position();
    engine::Ref<engine::GameObject> truck = gameObject();
    engine::Tween::Move(transform(), exit, kDriveSeconds)
        .SetDelay(kDriveDelay)
        .SetEase(engine::Ease::InSine)
        .OnComplete([truck] {
            if (truck) engine::Destroy(truck.get());
        });
}
