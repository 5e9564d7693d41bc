#pragma once
// A factory's input area: a drop area of kind Factory whose accepted items go to the factory in its
// parents. Its slots stay taken until the factory's products leave the output table.
#include <cstdint>

#include "game/selling/drop_area.h"
#include "platform/ui/text.h"

class Factory;

class FactoryInTrigger : public DropArea {
public:
    engine::Ref<Factory> _factory;
    engine::Ref<engine::TextGraphic> infoText;

    void OnEnable() override;

    engine::Transform* AddItem(engine::GameObject* obj) override;
    engine::GameObject* RemoveItem() override { return TakeFromHighestSlot(); }
    engine::Transform* GetItemEntryLocation() override;
    void CompleteTask() override {}
    Factory* GetFactory() const { return _factory.get(); }
    void SetInfo(int32_t current, int32_t target);

    template <class V> static void Describe(V& v) {
        DropArea::Describe(v);
        v.State("_factory", &FactoryInTrigger::_factory);
        v.Field("infoText", &FactoryInTrigger::infoText);
    }
};
