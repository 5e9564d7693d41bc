#pragma once
// The dine-in customer's brain: walk to the booked seat while a table is booked, sit exactly on it,
// and once the table has let it go, walk back to the spawn point.
#include <cstdint>
#include <vector>

#include "game/carry/product_script.h"
#include "game/production/i_collectable.h"
#include "game/selling/i_drop_area.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

class CustomerSeatingController : public engine::Component, public ICollectable {
public:
    engine::Ref<IDropArea> table;              // the booked table, until seated
    engine::Ref<engine::Transform> myTarget;   // the seat
    engine::Ref<engine::Transform> defaultPosition;  // where to walk after leaving
    bool isSeated = false;
    bool isEating = false;  // kept for the templates; eating is the customer's own state
    ProductScript::Type type = ProductScript::Type::none;
    std::vector<engine::Ref<engine::Transform>> positions;
    int32_t ran = 0;
    bool canGoBack = false;

    void Start() override;

    engine::Vector3 GetAvailableArea() override;
    engine::Transform* GetAvailableAreaa() override;
    void ChangePickedCondition(bool) override {}
    void ChangeSeatedCondition(bool value) override { isSeated = value; }
    bool GetSeatedCondition() override { return isSeated; }
    int GetMyType() override { return static_cast<int>(type); }
    void SetTable(IDropArea* area) override { table = area; }
    void SetReachTarget(engine::Transform* target) override { myTarget = target; }
    void SitToTable() override;
    void LeaveTheTable() override { isSeated = false; }
    void SetCanGoBack(bool value) override { canGoBack = value; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("table", &CustomerSeatingController::table);
        v.State("myTarget", &CustomerSeatingController::myTarget);
        v.Field("defaultPosition", &CustomerSeatingController::defaultPosition);
        v.State("isSeated", &CustomerSeatingController::isSeated);
        v.State("isEating", &CustomerSeatingController::isEating);
        v.Field("type", &CustomerSeatingController::type);
        v.State("positions", &CustomerSeatingController::positions);
        v.State("ran", &CustomerSeatingController::ran);
        v.State("canGoBack", &CustomerSeatingController::canGoBack);
    }
};
