#pragma once
// The shared body of every drop area: numbered slots filled from the lowest empty one and emptied
// from the highest occupied one (so the occupied slots always form a prefix), the customers booked
// to it, and the eating cycle of a table. Subclasses say what dropping and taking do besides.
#include <cstdint>
#include <vector>

#include "game/selling/cash_genrator.h"
#include "game/selling/i_drop_area.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"

class DropArea : public engine::Component, public IDropArea {
public:
    DropAreaType _AreaType = DropAreaType::none;
    ProductScript::Type type = ProductScript::Type::none;  // the only item type accepted
    engine::Ref<engine::Transform> positionParent;         // its children are the slot points
    bool canGenerateCash = false;                          // pays the moment an item is dropped in
    std::vector<engine::Ref<engine::GameObject>> items;    // one per slot; empty slots hold nothing
    std::vector<engine::Ref<engine::GameObject>> myCustomers;  // booked to this area (tables)
    std::vector<engine::Ref<engine::Transform>> positions;     // the point of each slot
    int32_t customersCapacity = 0;  // seats at a table, and the size of a batch
    // Where visitors stand or sit; at a table entry i is the seat of the i-th booked customer.
    std::vector<engine::Ref<engine::Transform>> standingPosition;
    bool _isFull = false;
    engine::Ref<CashGenrator> mycashGenerator;  // paid when an item is taken out
    engine::Vector3 itemScale{1, 1, 1};
    engine::Ref<engine::GameObject> abuseCanvas;  // a table's angry-customer sign
    int32_t areaEatTarget = 0;  // items the current table batch eats before it is replaced
    int32_t capacity = 0;       // slot count without a positionParent
    engine::Ref<engine::Transform> defaultPositionToDrop;  // the shared slot point without a positionParent
    bool pauseWorking = false;  // the eating loop skips its work while set

    static constexpr int32_t kEatTargetPerCustomer = 10;
    static constexpr float kEatingStartDelay = 1;
    static constexpr float kEatingPassSeconds = 0.5f;
    static constexpr float kReleaseDelay = 1;
    static constexpr float kRebookDelay = 3;
    static constexpr float kResumeDelay = 3;

    // Builds the slots before the first frame; subclasses that start too call this first.
    void Start() override;
    void Update() override;

    engine::Transform* GetParent() override { return transform(); }
    void AddCustomers(engine::GameObject* customer) override;
    engine::GameObject* ReleaseCustomer(engine::GameObject* customer) override;
    void StartTask() override {}
    bool HasItem() override;
    std::vector<engine::Ref<engine::Transform>> GetStandingPositions() override { return standingPosition; }
    bool isFull() override { return _isFull; }
    bool CanGenerateCash() override { return canGenerateCash; }
    int32_t GetCustomerCapacity() override { return customersCapacity; }
    int32_t GetCurrentCustomerCount() override { return static_cast<int32_t>(myCustomers.size()); }
    bool CheckCustomer(engine::GameObject* customer) override;
    void SitCustomerToTable(engine::GameObject* gb) override;
    ProductScript::Type GetAreaType() override { return type; }
    DropAreaType GetDropAreaTypeAreaType() override { return _AreaType; }
    engine::Vector3 GetItemScale() override { return itemScale; }
    void SetTableEatTarget(int32_t val) override { areaEatTarget = val; }
    int32_t GetTableEatTarget() override { return areaEatTarget; }
    void EatingProcess() override;
    int32_t GetCapacity() override { return capacity; }
    void ActiveArea() override;

    // Slot count, whatever built them.
    int32_t SlotCount() const { return static_cast<int32_t>(items.size()); }
    bool eatingLoopRunning() const;
    bool changeOverRunning() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("_AreaType", &DropArea::_AreaType);
        v.Field("type", &DropArea::type);
        v.Field("positionParent", &DropArea::positionParent);
        v.Field("canGenerateCash", &DropArea::canGenerateCash);
        v.State("items", &DropArea::items);
        v.State("myCustomers", &DropArea::myCustomers);
        v.State("positions", &DropArea::positions);
        v.Field("customersCapacity", &DropArea::customersCapacity, engine::AtLeast(0));
        v.Field("standingPosition", &DropArea::standingPosition);
        v.State("_isFull", &DropArea::_isFull);
        v.Field("mycashGenerator", &DropArea::mycashGenerator);
        v.Field("itemScale", &DropArea::itemScale);
        v.Field("abuseCanvas", &DropArea::abuseCanvas);
        v.State("areaEatTarget", &DropArea::areaEatTarget);
        v.Field("capacity", &DropArea::capacity, engine::AtLeast(0));
        v.Field("defaultPositionToDrop", &DropArea::defaultPositionToDrop);
        v.State("pauseWorking", &DropArea::pauseWorking);
    }

protected:
    // The slot rule of every AddItem: the lowest empty slot's point, or null (and full) when none.
    engine::Transform* PutInLowestSlot(engine::GameObject* obj);
    // The slot rule of every RemoveItem: empties the highest occupied slot and returns its item; a
    // full area enters everyone inside its volumes again (ActiveArea), so a carrier waiting there
    // with more to give delivers it.
    engine::GameObject* TakeFromHighestSlot();
    // Pays the taken item's notes into this area's cash pile.
    void PayFor(engine::GameObject* item) const;
    static void Unsupported(const char* operation, const engine::Component* on);

private:
    void BuildSlots();
    void RunTableCycle();
    void StopEating();
    bool AnyBookedCustomerSeated() const;
    void ShowAbuse(bool show);
    void FeedSeatedCustomers();
    engine::Routine StartEatingAfterDelay();
    engine::Routine EatingLoop();
    engine::Routine ChangeOver();

    engine::RoutineHandle eatingProcess;
    engine::RoutineHandle starteatingProcess;
    engine::RoutineHandle changeOver_;
};
