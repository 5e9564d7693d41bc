#pragma once
// A pen's feeding trough: a carrier with grass bundles standing in it hands them over one by one,
// up to the trough's capacity; the animal eats one portion at a time, each in the pen's food time,
// and each eaten portion puts one product on the pen's collection spot. Eating waits while the spot
// is full.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class AnimalFoodSetupController;
class AnimalScript;
class StackingController;

class AnimalFoodTrigger : public engine::Component {
public:
    static constexpr float kDropSeconds = 0.05f;        // between two bundles handed over
    static constexpr float kUpgradeStepSeconds = 0.05f;  // one UpgradeTime
    static constexpr float kFastestFoodSeconds = 0.1f;

    int32_t grassCapacity = 18;
    engine::Ref<engine::GameObject> standingPosition;  // where workers stand to feed
    engine::Ref<engine::Image> timerImage;              // the eating progress; its parent shows while eating
    engine::Ref<engine::TextGraphic> capacityText;
    engine::Ref<engine::GameObject> maxText;
    std::vector<engine::Ref<engine::GameObject>> foodPrefabs;  // one portion look per grass kind
    engine::Ref<engine::GameObject> foodPot;                   // nothing reads it
    engine::Ref<AnimalScript> animalScript;
    std::vector<engine::Ref<engine::GameObject>> grassBundles;  // the portions, oldest first
    int32_t resourceAvailable = 0;
    bool eating = false;  // ready for the next portion
    engine::Ref<engine::GameObject> lastGrassBundle;
    engine::Ref<AnimalFoodSetupController> _animalFoodSetupController;
    engine::RoutineHandle coroutine;
    bool inProcess = false;  // a bundle is being handed over
    engine::Tween _anim;

    // Seconds per portion, saved per trough and pen.
    float timeToFinishFood() const;
    void SetTimeToFinishFood(float seconds) const;

    void OnEnable() override;
    void FixedUpdate() override { LayOutTrough(); }
    void OnTriggerStay(engine::Collider* other) override;
    // Whether the trough has a portion look for bundles of this kind: the animal eats them.
    bool HasPortionFor(int32_t kind) const;

    virtual int32_t GetAvailableFood() const { return resourceAvailable; }
    // Bound to upgrade actions: each call makes a portion 0.05 s quicker, down to 0.1 s.
    void UpgradeTime();
    void On_FoodCollectAnimation();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("grassCapacity", &AnimalFoodTrigger::grassCapacity, engine::AtLeast(0));
        v.Field("standingPosition", &AnimalFoodTrigger::standingPosition);
        v.Field("timerImage", &AnimalFoodTrigger::timerImage);
        v.Field("capacityText", &AnimalFoodTrigger::capacityText);
        v.Field("maxText", &AnimalFoodTrigger::maxText);
        v.Field("foodPrefabs", &AnimalFoodTrigger::foodPrefabs);
        v.Field("foodPot", &AnimalFoodTrigger::foodPot);
        v.State("animalScript", &AnimalFoodTrigger::animalScript);
        v.State("grassBundles", &AnimalFoodTrigger::grassBundles);
        v.State("resourceAvailable", &AnimalFoodTrigger::resourceAvailable);
        v.State("eating", &AnimalFoodTrigger::eating);
        v.State("lastGrassBundle", &AnimalFoodTrigger::lastGrassBundle);
        v.State("_animalFoodSetupController", &AnimalFoodTrigger::_animalFoodSetupController);
        v.State("inProcess", &AnimalFoodTrigger::inProcess);
    }

protected:
    // Every physics step: the portions stacked in the trough and its count.
    virtual void LayOutTrough();

private:
    engine::Routine DropFood(engine::Ref<StackingController> carrier, float delay);
    engine::Routine GiveCowFood();
    void EatNextPortion();
    void SaveTrough() const;
    void RestoreTrough();
    static engine::GameObject* MakePortion(const engine::GameObject* look);
    std::string PenId() const;
    void ShowTimer(bool value);
};

// The bees' flower machine: the same feeding without a visible trough.
class FlowerMachine final : public AnimalFoodTrigger {
public:
    engine::Ref<AnimalFoodSetupController> animalFoodSetupController;

    template <class V> static void Describe(V& v) {
        AnimalFoodTrigger::Describe(v);
        v.Field("animalFoodSetupController", &FlowerMachine::animalFoodSetupController);
    }

protected:
    void LayOutTrough() override {}
};
