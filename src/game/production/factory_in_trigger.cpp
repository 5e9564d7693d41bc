/*
 * Takes delivered items into drop slots, queues them with the parent factory and shows the
 * factory's input count.
 */
#include "game/production/factory_in_trigger.h"

#include <string>

#include "game/production/factory.h"
#include "game/selling/drop_able_area_manager.h"

void FactoryInTrigger::OnEnable() {
    _factory = GetComponentInParent<Factory>();
    if (DropAbleAreaManager::instance) DropAbleAreaManager::instance->AddArea(this);
}

engine::Transform* FactoryInTrigger::AddItem(engine::GameObject* obj) {
    engine::Transform* slot = PutInLowestSlot(obj);
    // An item that got no slot is not queued. Passing this area along lets the factory free a slot
    // here when a product leaves the table.
    if (slot != nullptr && _factory) _factory->GenerateItem(obj, this);
    return slot;
}

engine::Transform* FactoryInTrigger::GetItemEntryLocation() {
    if (_factory && _factory->itemEntryPoint) return _factory->itemEntryPoint.get();
    return transform();
}

void FactoryInTrigger::SetInfo(int32_t current, int32_t target) {
    if (infoText) infoText->text = std::to_string(current) + "/" + std::to_string(target);
}
