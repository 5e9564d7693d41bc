#pragma once
// What the four worker roles share: the home point, the worker's stack controller, the product it
// handles and the pick of a delivery target. A role is a small state machine (collecting,
// delivering, waiting at home) that the worker's Helper asks every frame where to walk; the
// carrying itself is done by the stack controller when the worker stops in a station's volume.
#include <cstdint>

#include "game/carry/product_script.h"
#include "game/carry/stacking_controller.h"
#include "game/production/i_collectable.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

class WorkerRole : public engine::Component, public ICollectable {
public:
    engine::Ref<engine::Transform> defaultPosition;  // home: where the worker waits with nothing to do
    engine::Ref<StackingController> stackingController;
    bool isPicked = false;     // a delivery target is chosen and still valid
    ProductScript::Type type = ProductScript::Type::none;
    bool goingToDrop = false;  // the delivering phase
    int32_t ran = 0;           // index of the chosen stand point
    bool canGoBack = false;    // written by the stack controller; no role reads it

    // The stack controller passes false; whatever it passes, the pick is released.
    void ChangePickedCondition(bool) override { isPicked = false; }
    void SetCanGoBack(bool value) override { canGoBack = value; }
    int GetMyType() override { return static_cast<int>(type); }
    void SetTable(IDropArea*) override {}
    // Customers' operations; nothing asks them of a worker.
    engine::Transform* GetAvailableAreaa() override;
    void ChangeSeatedCondition(bool) override;
    bool GetSeatedCondition() override;
    void SetReachTarget(engine::Transform*) override;
    void SitToTable() override;
    void LeaveTheTable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("defaultPosition", &WorkerRole::defaultPosition);
        v.Field("stackingController", &WorkerRole::stackingController);
        v.State("isPicked", &WorkerRole::isPicked);
        v.Field("type", &WorkerRole::type);
        v.State("goingToDrop", &WorkerRole::goingToDrop);
        v.State("ran", &WorkerRole::ran);
        v.State("canGoBack", &WorkerRole::canGoBack);
    }

protected:
    // The home point, or where the worker stands when it has none.
    engine::Vector3 Home() const;
    int32_t Products() const;
    int32_t Bundles() const;
    int32_t Limit() const;
    // Whether the item is this worker's own goods (a role without a type takes anything): a
    // worker of one product never picks up another that no place it serves would take.
    bool Carries(const ProductScript* item) const;
    void Unsupported(const char* operation) const;
};
