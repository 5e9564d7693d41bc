#pragma once
// The bed of a truck: it pays the moment an item is dropped in (canGenerateCash), so customers
// never take from it. The truck registers and unregisters it as it comes and goes.
#include "game/selling/drop_area.h"

class TruckDrop : public DropArea {
public:
    engine::Transform* AddItem(engine::GameObject* obj) override { return PutInLowestSlot(obj); }
    engine::GameObject* RemoveItem() override;
    void CompleteTask() override {}
    engine::Transform* GetItemEntryLocation() override;
    void IsFull(bool val) { _isFull = val; }

    template <class V> static void Describe(V& v) { DropArea::Describe(v); }
};
