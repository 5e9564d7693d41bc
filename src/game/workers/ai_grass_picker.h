#pragma once
// The grass feeder (a GrassPicker worker): it walks onto the bundles of its kind lying on the
// fields, the first bundle of the last field that has any, until its stack is full or no bundle is left, then
// feeds a trough that needs food. With nothing to do it waits where it saw the last bundle.
#include "game/workers/feeding_role.h"

class AiGrassPicker : public FeedingRole {
public:
    engine::Ref<engine::GameObject> animalFoodTrigger;  // kept for the scenes; not used

    template <class V> static void Describe(V& v) {
        FeedingRole::Describe(v);
        v.Field("animalFoodTrigger", &AiGrassPicker::animalFoodTrigger);
    }

protected:
    bool HasSource() override;
    engine::Vector3 CollectingTarget() override;

private:
    const engine::GameObject* OwnBundle() const;

    bool sawBundle_ = false;  // the fields have reported a bundle of its kind since the worker was hired
    engine::Vector3 lastSeen_;
};
