#pragma once
// The two stacks on a carrier's back (bundles, and every other product) and what the carrier does
// in the trigger volumes it walks through: pick items up by touch, pull produce from trays and
// factory outputs at a fixed rhythm, take items from racks (customers), deliver items one by one
// into drop areas and hand bundles to animal feeders. The farmer, every worker and every customer
// has one; its role decides which of these it may do.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/carry/farmer.h"
#include "game/carry/product_script.h"
#include "game/carry/stacking_script.h"
#include "game/selling/i_drop_area.h"
#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"

class FoodCollectTrigger;
class FactoryOutTrigger;
class FoodGenerator;

class StackingController : public engine::Component {
public:
    enum class PLAYERSTATE : int32_t { Nothing = 0, Picking = 1, Selling = 2 };

    // Seconds between two items pulled from a collection tray or a factory output.
    static constexpr float kPullSeconds = 0.07f;
    // Seconds between two items taken from a food generator's pile.
    static constexpr float kFoodPullSeconds = 0.2f;
    // After the delivery that ends a truck's loading, the truck leaves this much later.
    static constexpr float kNextTruckDelay = 0.25f;

    // What a collection tray or a factory output offers a carrier, one item per pull: the item on
    // offer (null while there is none) and letting it go once it is stacked.
    struct ProductSource {
        std::function<ProductScript*()> item;
        std::function<void()> take;
        bool clearsStopWhenDone = false;  // a factory output's pull clears stopCoroutines when it ends
    };

    Farmer::PlayerType playerType = Farmer::PlayerType::Player;
    float sellingDelay = 0.1f;  // between two deliveries, and between two rack pickups of a customer
    int32_t stackLimit = 10;    // base capacity of each stack
    int32_t stackMultipleFactor = 1;  // 2 while the farmer's capacity boost runs
    // False only for the farmer: only he updates the HUD counters, shows the stack-full label and
    // brings out the cutter.
    bool isAI = false;
    std::vector<engine::Ref<ProductScript>> grassStack;  // bottom first
    engine::Vector3 grassStackInitLocation;              // local position of the next bundle slot
    engine::Ref<engine::Transform> grassStackParent;
    engine::Ref<StackingScript> grassAnimate;
    std::vector<engine::Ref<ProductScript>> productStack;  // bottom first
    engine::Vector3 productStackInitLocation;
    engine::Ref<engine::Transform> productstackParent;
    engine::Ref<StackingScript> productAnimate;
    engine::Ref<engine::GameObject> maxText;  // the stack-full label on the HUD
    std::function<void()> AddProductAction;   // after each rack pickup of a customer
    PLAYERSTATE playerState = PLAYERSTATE::Nothing;
    engine::Ref<IDropArea> currentDropArea;  // the area a delivery runs for
    // Cleared by every trigger entry, set by every exit; routines stop at their next step while set.
    bool stopCoroutines = false;
    engine::Tween waitTween;       // the repeating pull from a conveyor food generator
    engine::RoutineHandle rot;     // a customer's running rack pickup
    engine::Tween _tween;          // the running stack-full label animation

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // The farmer's stacks (on his hub's object or a child of it); null without a farmer.
    static StackingController* OfPlayer();

    int32_t GetStackLimit() const { return stackLimit * stackMultipleFactor; }
    void CheckUpgrade();

    void AddGrass(ProductScript* prod);
    // The full pickup of a bundle; refused (the bundle stays) when the bundle stack is full.
    void GrassBundleLogic(engine::GameObject* gb);
    // Hands the top bundle to an animal feeder.
    void RemoveGrassForFood(engine::Transform* targetPos, float delay, engine::GameObject* bundleToEnable);
    // Level of the top bundle, -1 when there is none.
    int32_t GetGrassIndex() const;
    bool IsGrassAvailable() const { return !grassStack.empty(); }
    bool IsProductAvailable() const { return !productStack.empty(); }
    void AddProduct(ProductScript* prod);

    // Pulls one item every kPullSeconds while the carrier is picking, has room and stays.
    engine::Routine StackingProduct(ProductSource source);
    // A customer takes items from a rack, then is free to leave.
    engine::Routine PickProductAI(engine::Ref<IDropArea> area);
    // Delivers matching items, top down, one per sellingDelay.
    engine::Routine SellProduct(engine::Ref<IDropArea> area, engine::Ref<engine::GameObject> gb);
    // Takes the topmost product of `type` off the product stack (a counter hands it to its
    // customer); null when the stack holds none. The item keeps its place in the world, unparented.
    ProductScript* TakeTopProduct(ProductScript::Type type);
    // Empties the product stack into the recycle bin, one item per frame.
    void LoseBottlesOnField();
    engine::Routine LoseBottlesOnFieldDelay();

    void CheckPlayerStackFromTruck();
    void CheckPlayerAnimation(bool selling);
    // The stack-full label, shown at the top item when the stack holds its limit or more.
    void EnableMaxForStack();
    void EnableMaxForGrass();
    void MAX(engine::Vector3 position);
    void IncreaseProductStackInitLocation(const ProductScript* prod) { productStackInitLocation.y += prod->positionOffset; }
    void DecreaseProductStackInitLocation(const ProductScript* prod) { productStackInitLocation.y -= prod->positionOffset; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("playerType", &StackingController::playerType);
        v.Field("sellingDelay", &StackingController::sellingDelay, engine::AtLeast(0));
        v.Field("stackLimit", &StackingController::stackLimit, engine::AtLeast(0));
        v.State("stackMultipleFactor", &StackingController::stackMultipleFactor);
        v.Field("isAI", &StackingController::isAI);
        v.State("grassStack", &StackingController::grassStack);
        v.Field("grassStackInitLocation", &StackingController::grassStackInitLocation);
        v.Field("grassStackParent", &StackingController::grassStackParent);
        v.Field("grassAnimate", &StackingController::grassAnimate);
        v.State("productStack", &StackingController::productStack);
        v.Field("productStackInitLocation", &StackingController::productStackInitLocation);
        v.Field("productstackParent", &StackingController::productstackParent);
        v.Field("productAnimate", &StackingController::productAnimate);
        v.Field("maxText", &StackingController::maxText);
        v.State("playerState", &StackingController::playerState);
        v.State("currentDropArea", &StackingController::currentDropArea);
        v.State("stopCoroutines", &StackingController::stopCoroutines);
    }

private:
    void EnterDropArea(IDropArea* area, engine::GameObject* areaObject);
    void SendOffFullTruck(IDropArea* truck);
    bool TakesForRole(const ProductScript* item) const;
    void PullFromSpot(FoodCollectTrigger* spot);
    void PullFromFactory(FactoryOutTrigger* table);
    void PullFromFoodGenerator(FoodGenerator* generator);
    void ShowCutterIfEmptyHanded();
    void CollectStartCash();
    void TakeProduct(engine::GameObject* item);
    bool PickupRunning() const;
    // The carrier is a worker standing at its target (a worker sells at a table only then).
    bool StandingWorker() const;
    static bool Full(const std::vector<engine::Ref<ProductScript>>& stack, int32_t limit) {
        return static_cast<int32_t>(stack.size()) >= limit;
    }

    engine::Event<>::Token upgradeToken_ = 0;
    engine::RoutineHandle factoryPull_;  // the one running pull from a factory's output table
};

namespace engine {
template <> struct EnumNames<StackingController::PLAYERSTATE> {
    using T = StackingController::PLAYERSTATE;
    static constexpr EnumName<T> values[] = {{"Nothing", T::Nothing}, {"Picking", T::Picking}, {"Selling", T::Selling}};
};
}  // namespace engine
