#pragma once
// A shelf rack: the farmer stocks it, pick-up customers empty it, and each item taken pays into the
// rack's cash pile. An ice cream rack instead feeds its factory and pays nothing; customers never
// come to it. Enabling a selling rack brings two more pick-up customers.
#include "game/production/factory.h"
#include "game/selling/drop_area.h"

class Rack : public DropArea {
public:
    static constexpr int32_t kCustomersPerEnable = 2;

    bool isIceCream = false;      // feeds its factory instead of selling
    engine::Ref<Factory> factory;  // the factory an ice cream rack feeds

    void OnEnable() override;

    engine::Transform* AddItem(engine::GameObject* obj) override;
    engine::GameObject* RemoveItem() override;
    void CompleteTask() override {}
    engine::Transform* GetItemEntryLocation() override;
    bool ServesCustomers() override { return !isIceCream && DropArea::ServesCustomers(); }

    template <class V> static void Describe(V& v) {
        DropArea::Describe(v);
        v.Field("isIceCream", &Rack::isIceCream);
        v.Field("factory", &Rack::factory);
    }
};
