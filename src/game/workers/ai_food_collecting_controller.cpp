/*
 * Supplies the feeding role with fish food as its source, asking AllAnimalSetups whether there is
 * some and where to collect it; without that register there is no source and the target is home.
 */
#include "game/workers/ai_food_collecting_controller.h"

#include "game/production/all_animal_setups.h"

bool AiFoodCollectingController::HasSource() {
    AllAnimalSetups* setups = AllAnimalSetups::instance.get();
    return setups != nullptr && setups->HasFishFood();
}

engine::Vector3 AiFoodCollectingController::CollectingTarget() {
    AllAnimalSetups* setups = AllAnimalSetups::instance.get();
    return setups != nullptr ? setups->GetCollectPosition(Home()) : Home();
}

void AiFoodCollectingController::OnTargetPicked() {
    if (stackingController) stackingController->waitTween.Kill();
}
