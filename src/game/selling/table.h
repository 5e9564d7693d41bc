#pragma once
// A table: dine-in customers sit at its seats and eat what the farmer puts on it; each item taken
// pays into the table's cash pile. Enabling it books its first batch of customers.
#include "game/selling/drop_area.h"

class Table : public DropArea {
public:
    void OnEnable() override;

    engine::Transform* AddItem(engine::GameObject* obj) override { return PutInLowestSlot(obj); }
    engine::GameObject* RemoveItem() override;
    void CompleteTask() override {}
    engine::Transform* GetItemEntryLocation() override;

    template <class V> static void Describe(V& v) { DropArea::Describe(v); }
};
