#pragma once
// A pen's collection spot: each portion the animal eats puts one product on the next free slot;
// a carrier standing here takes them, newest first. What lies on the spot survives restarts.
#include <cstdint>
#include <string>
#include <vector>

#include "game/carry/product_script.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class AnimalFoodSetupController;

class FoodCollectTrigger : public engine::Component {
public:
    static constexpr const char* kTag = "milkCollect";  // the tag carriers react to

    int32_t capacity = 20;
    std::vector<engine::Ref<engine::GameObject>> foodPrefabs;  // the product, by the pen's animal index
    engine::Ref<engine::Transform> instantiatePos;             // where a new product appears
    float bottleReachingTime = 0.3f;                           // its jump to the slot
    std::vector<engine::Ref<engine::GameObject>> foods;        // on the spot, oldest first
    std::vector<engine::Ref<engine::Transform>> foodLocations; // the slots, in filling order
    engine::Ref<engine::GameObject> maxText;
    engine::Ref<engine::Transform> baseParent;  // swells while the farmer stands here
    engine::Ref<AnimalFoodSetupController> _animalFoodSetupController;
    engine::Ref<engine::TextGraphic> capacityText;
    bool inTrigger = false;
    float _scaleUpTarget = 1.5f;
    int32_t counter = 0;  // slot of the next product

    void OnEnable() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    bool IsBottleSpaceAvailable() const { return static_cast<int32_t>(foods.size()) < capacity; }
    // One more product, unless the spot is full.
    void AddMilkBottle();
    void GenerateMilkBottle() { AddMilkBottle(); }
    // The newest product, still on the spot (null when empty).
    ProductScript* GetItemProductScript();
    // Lets the newest product go: the caller has taken it.
    void RemoveMilkBottle();
    void RestoreMilks();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("capacity", &FoodCollectTrigger::capacity, engine::AtLeast(0));
        v.Field("foodPrefabs", &FoodCollectTrigger::foodPrefabs);
        v.Field("instantiatePos", &FoodCollectTrigger::instantiatePos);
        v.Field("bottleReachingTime", &FoodCollectTrigger::bottleReachingTime, engine::AtLeast(0));
        v.State("foods", &FoodCollectTrigger::foods);
        v.Field("foodLocations", &FoodCollectTrigger::foodLocations);
        v.Field("maxText", &FoodCollectTrigger::maxText);
        v.Field("baseParent", &FoodCollectTrigger::baseParent);
        v.State("_animalFoodSetupController", &FoodCollectTrigger::_animalFoodSetupController);
        v.Field("capacityText", &FoodCollectTrigger::capacityText);
        v.State("inTrigger", &FoodCollectTrigger::inTrigger);
        v.Field("_scaleUpTarget", &FoodCollectTrigger::_scaleUpTarget);
        v.State("counter", &FoodCollectTrigger::counter);
    }

private:
    static constexpr float kTouchScaleSeconds = 0.25f;
    void GenerateBottle();
    void SaveCount() const;
    std::string SavedKey() const;
    int32_t AnimalIndex() const;
};
