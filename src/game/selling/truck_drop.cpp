/*
 * Taking from the bed pays for the item; when there is none, null comes back unpaid.
 */
#include "game/selling/truck_drop.h"

engine::GameObject* TruckDrop::RemoveItem() {
    engine::GameObject* item = TakeFromHighestSlot();
    if (item != nullptr) PayFor(item);
    return item;
}

engine::Transform* TruckDrop::GetItemEntryLocation() {
    Unsupported("GetItemEntryLocation", this);
    return nullptr;
}
