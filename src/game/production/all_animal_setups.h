#pragma once
// The scene's register of feeding troughs and collection spots, in the order they woke, for the
// workers that go from one to the next.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class AnimalFoodTrigger;
class FoodCollectTrigger;
class FoodGenerator;

class AllAnimalSetups : public engine::Component {
public:
    static inline engine::Ref<AllAnimalSetups> instance;

    std::vector<engine::Ref<FoodCollectTrigger>> foodCollectTriggers;
    std::vector<engine::Ref<AnimalFoodTrigger>> animalFoodTriggers;
    std::vector<engine::Ref<FoodGenerator>> fishFoodGenerator;

    void Awake() override { instance = this; }

    // Each is listed once, in the order it first registers.
    void AddMilkTriggerPositions(FoodCollectTrigger* spot);
    void AddGrassTriggerPositions(AnimalFoodTrigger* trough);
    void AddFishFoodPositions(FoodGenerator* generator);
    // Where the first generator with food wants carriers, else `fallback`.
    engine::Vector3 GetCollectPosition(engine::Vector3 fallback) const;
    bool HasFishFood() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("foodCollectTriggers", &AllAnimalSetups::foodCollectTriggers);
        v.State("animalFoodTriggers", &AllAnimalSetups::animalFoodTriggers);
        v.State("fishFoodGenerator", &AllAnimalSetups::fishFoodGenerator);
    }
};
