/*
 * Keeps three ordered lists of troughs, collection spots and food generators, which register
 * themselves or are registered through the Add methods. The fish food queries scan the generators
 * in that order, so the earliest one with food wins.
 */
#include "game/production/all_animal_setups.h"

#include <algorithm>

#include "game/production/animal_food_trigger.h"
#include "game/production/food_collect_trigger.h"
#include "game/production/food_generator.h"

namespace {

// Compares by object identity with a linear scan. Null is ignored, and registering again keeps the
// original place in the order.
template <class T> void AddOnce(std::vector<engine::Ref<T>>& list, T* item) {
    if (item == nullptr) return;
    if (std::none_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.get() == item; }))
        list.emplace_back(item);
}

}  // namespace

void AllAnimalSetups::AddMilkTriggerPositions(FoodCollectTrigger* spot) { AddOnce(foodCollectTriggers, spot); }

void AllAnimalSetups::AddGrassTriggerPositions(AnimalFoodTrigger* trough) { AddOnce(animalFoodTriggers, trough); }

void AllAnimalSetups::AddFishFoodPositions(FoodGenerator* generator) { AddOnce(fishFoodGenerator, generator); }

engine::Vector3 AllAnimalSetups::GetCollectPosition(engine::Vector3 fallback) const {
    for (const auto& generator : fishFoodGenerator)
        if (generator && generator->HasFood())
            return generator->collectPosition ? generator->collectPosition->position() : generator->transform()->position();
    return fallback;
}

// Uses the same test as GetCollectPosition, so true means that call will not return its fallback.
bool AllAnimalSetups::HasFishFood() const {
    return std::any_of(fishFoodGenerator.begin(), fishFoodGenerator.end(),
                       [](const engine::Ref<FoodGenerator>& g) { return g && g->HasFood(); });
}
