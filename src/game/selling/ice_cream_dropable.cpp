/*
 * Puts the area on the drop-area manager's list and then asks for one customer, which is skipped
 * if that manager does not exist. Taking an item pays for it in the same call.
 */
#include "game/selling/ice_cream_dropable.h"

#include "game/selling/customer_manager.h"
#include "game/selling/drop_able_area_manager.h"

void IceCream_Dropable::Start() {
    DropArea::Start();
    if (!DropAbleAreaManager::instance) return;
    DropAbleAreaManager::instance->AddArea(this);
    if (CustomerManager::instance) CustomerManager::instance->GenerateCustomer(1, false);
}

engine::GameObject* IceCream_Dropable::RemoveItem() {
    engine::GameObject* item = TakeFromHighestSlot();
    if (item != nullptr) PayFor(item);
    return item;
}

engine::Transform* IceCream_Dropable::GetItemEntryLocation() {
    Unsupported("GetItemEntryLocation", this);
    return nullptr;
}
