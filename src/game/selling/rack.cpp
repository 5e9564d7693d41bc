/*
 * Links a rack to selling and production. Enabling it lists it as a drop area before any customers
 * are requested; stocking unpacks a product and taking one packs it again.
 */
#include "game/selling/rack.h"

#include "game/selling/customer_manager.h"
#include "game/selling/drop_able_area_manager.h"

void Rack::OnEnable() {
    if (!DropAbleAreaManager::instance) return;
    DropAbleAreaManager::instance->AddArea(this);
    // A rack that feeds a factory sells nothing: no buyers come for it.
    if (CustomerManager::instance && ServesCustomers())
        CustomerManager::instance->GenerateCustomer(kCustomersPerEnable, type == ProductScript::Type::Bouquet);
}

engine::Transform* Rack::AddItem(engine::GameObject* obj) {
    engine::Transform* slot = PutInLowestSlot(obj);
    if (slot == nullptr) return nullptr;
    if (auto* product = obj->GetComponent<ProductScript>()) product->UnpackObject();
    // Reached only when the item got a slot, so a refused item never starts the factory.
    if (isIceCream && factory) factory->GenerateItem(obj, this);
    return slot;
}

engine::GameObject* Rack::RemoveItem() {
    engine::GameObject* item = TakeFromHighestSlot();
    if (item == nullptr) return nullptr;
    // Payment comes before packing, and an empty rack has already returned without either.
    if (!isIceCream) PayFor(item);
    if (auto* product = item->GetComponent<ProductScript>()) product->PackTheObject();
    return item;
}

engine::Transform* Rack::GetItemEntryLocation() {
    Unsupported("GetItemEntryLocation", this);
    return nullptr;
}
