/*
 * Chooses the carrier's next position on each call. goingToDrop holds the phase between calls:
 * once set, the worker keeps delivering until nothing is carried, even if its spot fills again.
 */
#include "game/workers/ai_collecting_controller.h"

#include "game/production/all_animal_setups.h"

engine::Vector3 AiCollectingController::GetAvailableArea() {
    const int32_t carried = Products();
    if (carried == 0) goingToDrop = false;
    if (EveryAreaFull()) return Home();
    if (goingToDrop) return SetDroppingTrigger();
    if (!currentfoodTrigger) {
        SetCurrentMilkTrigger();
        return Home();
    }
    // With a limit of 3 and 2 carried, a spot with food means collect on, an empty one means
    // deliver.
    if ((!currentfoodTrigger->foods.empty() || carried == 0) && carried < Limit()) return SetCurrentMilkTrigger();
    goingToDrop = true;
    return SetDroppingTrigger();
}

engine::Vector3 AiCollectingController::SetCurrentMilkTrigger() {
    AllAnimalSetups* setups = AllAnimalSetups::instance.get();
    if (goingToDrop || setups == nullptr) return Home();
    for (const auto& spot : setups->foodCollectTriggers)
        if (spot && !spot->foods.empty() && Carries(spot->GetItemProductScript())) {
            currentfoodTrigger = spot;
            return spot->transform()->position();
        }
    return Home();
}
