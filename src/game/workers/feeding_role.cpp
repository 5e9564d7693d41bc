/*
 * Chooses where a feeder walks by comparing its bundle count with its limit and its source.
 * Collecting turns into delivering through goingToDrop, which holds until the stack reads empty.
 * While delivering, a trough is drawn at random and then kept in ran and target for as long as it
 * needs food.
 */
#include "game/workers/feeding_role.h"

#include <algorithm>

#include "game/production/all_animal_setups.h"
#include "game/production/animal_food_trigger.h"
#include "platform/core/random.h"

engine::Vector3 FeedingRole::GetAvailableArea() {
    const int32_t carried = Bundles();
    if (carried == 0) {
        goingToDrop = false;
        isPicked = false;
    } else if (goingToDrop) {
        return GetPosition();
    }
    // An empty-handed worker goes to the collecting point even when the source is dry. With a
    // limit of 5 and 2 carried, a dry source starts the delivery early.
    if ((HasSource() || carried == 0) && carried < Limit()) return CollectingTarget();
    goingToDrop = true;
    return GetPosition();
}

// A trough with room that takes the top bundle carried (any, with none carried yet): a hive
// never waits for the grass on a sheep feeder's back.
bool FeedingRole::NeedsFood(const AnimalFoodTrigger* trough) const {
    if (trough == nullptr || trough->GetAvailableFood() >= trough->grassCapacity) return false;
    // A negative index means no bundle to match, so room in the trough is enough.
    const int32_t carried = stackingController ? stackingController->GetGrassIndex() : -1;
    return carried < 0 || trough->HasPortionFor(carried);
}

const AnimalFoodTrigger* FeedingRole::TroughAt(int32_t index) const {
    AllAnimalSetups* setups = AllAnimalSetups::instance.get();
    if (setups == nullptr || index < 0 || static_cast<size_t>(index) >= setups->animalFoodTriggers.size()) return nullptr;
    return setups->animalFoodTriggers[static_cast<size_t>(index)].get();
}

bool FeedingRole::CheckAvailability() const {
    AllAnimalSetups* setups = AllAnimalSetups::instance.get();
    return setups != nullptr && std::any_of(setups->animalFoodTriggers.begin(), setups->animalFoodTriggers.end(),
                                            [this](const auto& trough) { return NeedsFood(trough.get()); });
}

engine::Vector3 FeedingRole::GetPosition() {
    AllAnimalSetups* setups = AllAnimalSetups::instance.get();
    // Some trough needs food, so the draw ends.
    while (!isPicked && CheckAvailability()) {
        // Draws repeat until one lands on a trough that needs food; the loop condition has already
        // ruled out a null register and an empty list.
        ran = engine::Random::Range(0, static_cast<int>(setups->animalFoodTriggers.size()));
        const AnimalFoodTrigger* trough = TroughAt(ran);
        if (!NeedsFood(trough)) continue;
        isPicked = true;
        target = trough->standingPosition ? trough->standingPosition->transform() : trough->transform();
        OnTargetPicked();
        return target->position();
    }
    // The kept trough is checked again on each call. Once it is full the pick is dropped and this
    // call answers home; the next call draws anew.
    if (!NeedsFood(TroughAt(ran)))
        isPicked = false;
    else if (isPicked && target)
        return target->position();
    return Home();
}
