/*
 * Enabling a table first lists it as a drop area, then passes it with its customersCapacity to the
 * customer manager. Without the area manager neither step happens. An empty table gives null,
 * unpaid.
 */
#include "game/selling/table.h"

#include "game/selling/customer_manager.h"
#include "game/selling/drop_able_area_manager.h"

void Table::OnEnable() {
    if (!DropAbleAreaManager::instance) return;
    DropAbleAreaManager::instance->AddArea(this);
    if (CustomerManager::instance) CustomerManager::instance->SetTableToCustomers(customersCapacity, this);
}

engine::GameObject* Table::RemoveItem() {
    engine::GameObject* item = TakeFromHighestSlot();
    if (item != nullptr) PayFor(item);
    return item;
}

engine::Transform* Table::GetItemEntryLocation() {
    Unsupported("GetItemEntryLocation", this);
    return nullptr;
}
