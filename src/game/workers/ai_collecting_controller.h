#pragma once
// The produce carrier (a BottleProvider worker): it takes milk, eggs or wool from the first pen's
// collection spot that has any of its product, in the register's order, until its stack is full or the spot is
// dry, then carries them to a random rack, truck or factory input of that product with room. With
// nothing to collect, or every such area full, it waits at home.
#include "game/production/food_collect_trigger.h"
#include "game/workers/drop_area_role.h"

class AiCollectingController : public DropAreaRole {
public:
    engine::Ref<FoodCollectTrigger> currentfoodTrigger;  // the collection spot in use

    engine::Vector3 GetAvailableArea() override;
    // The first spot with produce (it becomes the one in use), or home.
    engine::Vector3 SetCurrentMilkTrigger();

    template <class V> static void Describe(V& v) {
        DropAreaRole::Describe(v);
        v.State("currentfoodTrigger", &AiCollectingController::currentfoodTrigger);
    }

protected:
    bool ServesTables() const override { return false; }
};
