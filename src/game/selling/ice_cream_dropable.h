#pragma once
// A drop area for ice cream that registers before its first frame and brings one pick-up customer.
#include "game/selling/drop_area.h"

class IceCream_Dropable : public DropArea {
public:
    void Start() override;

    engine::Transform* AddItem(engine::GameObject* obj) override { return PutInLowestSlot(obj); }
    engine::GameObject* RemoveItem() override;
    void CompleteTask() override {}
    engine::Transform* GetItemEntryLocation() override;

    template <class V> static void Describe(V& v) { DropArea::Describe(v); }
};
