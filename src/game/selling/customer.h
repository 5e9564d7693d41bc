#pragma once
// A buyer on the farm. A pick-up customer (TakeAway) walks to racks of its product, takes a random
// number of items onto its own stack and walks home, where it is removed and replaced. A dine-in
// customer (DineIn) walks to its booked seat, sits, eats what the table offers and, once its batch
// has eaten its quota, walks away. Where to walk each frame comes from its brain (ICollectable);
// payment is made by the area an item is taken from, not by the customer.
// Its emoji emitter, when it carries one, shows how it feels: happy once it got everything it
// wanted, sad after waiting long at a rack with nothing to take, angry when its table stays empty
// long after it sat down.
#include <cstdint>

#include "game/carry/stacking_controller.h"
#include "game/player/animator_controller.h"
#include "game/player/ianimator.h"
#include "game/selling/i_customer.h"
#include "game/selling/emoji.h"
#include "game/selling/i_drop_area.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/routine/routine.h"
#include "platform/ui/text.h"

class CustomerCollectingController;
class ICollectable;

class Customer : public engine::Component, public ICustomer, public IAnimator {
public:
    enum class CustomerType : int32_t { TakeAway = 0, DineIn = 1 };
    enum class CustomerState : int32_t {
        idle = 0,
        idleStacking = 1,
        walking = 2,
        walkingStacking = 3,
        SitIdle = 4,
        SitEating = 5,
    };

    static constexpr float kEatingSeconds = 5;
    static constexpr float kSettleSeconds = 2;  // after start, before the walk gets its own rhythm
    static constexpr float kLongWaitSeconds = 8;     // at a rack with nothing taken: sad
    static constexpr float kEmptyTableSeconds = 6;   // seated with nothing to eat: angry

    // Used by the direct-ordering operations only.
    engine::Ref<engine::Transform> destination;
    // Authored: the exclusive upper bound of the random demand; from start on, the demand itself.
    int32_t requiredItems = 2;
    int32_t pickedItems = 0;
    engine::Ref<IDropArea> currentArea;
    float itemTakeTime = 0;
    engine::Ref<engine::GameObject> icon;             // the demand bubble
    engine::Ref<engine::RichTextLabel> requiredText;  // items still wanted (optional)
    bool defaultSpeed = false;                        // keep the authored walking speed
    engine::Ref<CustomerCollectingController> cCs;
    CustomerType customerType = CustomerType::TakeAway;
    engine::Ref<engine::NavMeshAgent> player;  // the navigation agent
    engine::Ref<AnimatorController> animatorController;
    engine::Ref<ICollectable> collectable;
    bool isMoving = false;  // kept for the templates; motion is read from `Moving`
    engine::Ref<StackingController> stackingController;
    bool hasStack = false;  // uses the carrying idle and walk poses
    CustomerState customerState = CustomerState::idle;
    float reachDistance = 0.31f;  // arrival tolerance
    bool leftTable = false;

    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool Moving() const override { return moving_; }
    void SetMoving(bool value) override { moving_ = value; }
    bool Eating() const override { return eating_; }
    void SetEating(bool value) override { eating_ = value; }
    void SetDestination(engine::Transform* target, IDropArea* dropArea) override;
    void AddMyItem() override;
    void DestinationReached() override;
    bool NeedMoreItems() override { return pickedItems < requiredItems; }
    void TaskCompleted() override {}
    void SitToTable() override;
    void LeaveTheTable() override;
    void EnableEating(bool start) override;

    void PlayBoxRun(bool value) override;
    void PlayIdleTrigger() override;
    // After each item taken from a rack: the remaining demand and, from the second item, the
    // carrying pose.
    void CheckProduct();

    int32_t StackCount() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("destination", &Customer::destination);
        v.Field("requiredItems", &Customer::requiredItems, engine::AtLeast(1));
        v.State("pickedItems", &Customer::pickedItems);
        v.State("currentArea", &Customer::currentArea);
        v.Field("itemTakeTime", &Customer::itemTakeTime);
        v.Field("icon", &Customer::icon);
        v.Field("requiredText", &Customer::requiredText);
        v.Field("defaultSpeed", &Customer::defaultSpeed);
        v.State("cCs", &Customer::cCs);
        v.Field("customerType", &Customer::customerType);
        v.State("Moving", &Customer::moving_);
        v.State("Eating", &Customer::eating_);
        v.Field("player", &Customer::player);
        v.Field("animatorController", &Customer::animatorController);
        v.State("collectable", &Customer::collectable);
        v.Field("isMoving", &Customer::isMoving);
        v.State("stackingController", &Customer::stackingController);
        v.Field("hasStack", &Customer::hasStack);
        v.State("customerState", &Customer::customerState);
        v.Field("reachDistance", &Customer::reachDistance);
        v.State("leftTable", &Customer::leftTable);
    }

private:
    bool Arrived() const;
    void ShowWalking(bool arrived);
    void ShowEmotion(EmojiType type);
    // A pick-up customer standing still, still wanting: sad once the wait has lasted long.
    void WatchTheWait(bool waiting);
    engine::Routine ComplainOfAnEmptyTable();
    engine::Routine SettleIn();
    engine::Routine EatFor(float seconds);
    engine::Routine TakeUntilSatisfied();

    bool moving_ = false;
    bool eating_ = false;
    bool satisfiedShown_ = false;
    double waitingSince_ = -1;  // game time it began to wait without taking anything; -1: not waiting
    bool waitShown_ = false;
    bool ate_ = false;          // since it last sat down
};

// The two kinds as the templates name them; they differ only in their authored settings.
class PickingCustomer : public Customer {
public:
    PickingCustomer() { reachDistance = 0.31f; }
    template <class V> static void Describe(V& v) { Customer::Describe(v); }
};

class TableCustomer : public Customer {
public:
    TableCustomer() { reachDistance = 0.31f; }
    template <class V> static void Describe(V& v) { Customer::Describe(v); }
};

namespace engine {
template <> struct EnumNames<Customer::CustomerType> {
    using T = Customer::CustomerType;
    static constexpr EnumName<T> values[] = {{"TakeAway", T::TakeAway}, {"DineIn", T::DineIn}};
};
template <> struct EnumNames<Customer::CustomerState> {
    using T = Customer::CustomerState;
    static constexpr EnumName<T> values[] = {{"idle", T::idle},           {"idleStacking", T::idleStacking},
                                             {"walking", T::walking},     {"walkingStacking", T::walkingStacking},
                                             {"SitIdle", T::SitIdle},     {"SitEating", T::SitEating}};
};
}  // namespace engine
