#pragma once
// The factory-goods carrier (an IceCreamProvider worker): it waits at the output table of the
// first factory with goods of its product until it is full or none has any, then carries what it has
// to a random rack, table or truck of that product with room. With no factory, no goods and
// nothing carried, or every such area full, it waits at home.
#include "game/workers/drop_area_role.h"

class Factory;

class AiIceCreamController : public DropAreaRole {
public:
    engine::Ref<engine::Transform> currentSelected;  // the stand point chosen for the delivery

    engine::Vector3 GetAvailableArea() override;
    // The output table of the factory with goods, or home.
    engine::Vector3 SetCurrentTrigger();
    // Forgets the chosen area's stand points.
    void ResetPositions() { positions.clear(); }

    template <class V> static void Describe(V& v) {
        DropAreaRole::Describe(v);
        v.State("currentSelected", &AiIceCreamController::currentSelected);
    }

protected:
    bool ServesTables() const override { return true; }

private:
    engine::Vector3 Deliver();
    Factory* OwnFactoryWithGoods();
};
