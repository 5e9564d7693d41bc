#include "game/selling/customer_manager.h"

#include <algorithm>

#include "game/production/i_collectable.h"
#include "game/selling/customer.h"
#include "game/selling/customer_collecting_controller.h"
#include "game/selling/drop_able_area_manager.h"
#include "game/selling/drop_area.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

void CustomerManager::Awake() {
    instance = this;
    if (audio) audio->SetActive(false);
}

void CustomerManager::Update() {
    std::erase_if(customers, [](const engine::Ref<engine::GameObject>& c) { return !c; });
    bool crowd = !customers.empty();
    if (audio && audio->activeSelf() != crowd) audio->SetActive(crowd);
}

// A farm's list names every customer it will ever have; one whose product no area sells yet (ice
// cream before its rack stands) would wander with nowhere to go, so it is not chosen while another
// is.
void CustomerManager::KeepThoseWithAnOutlet(std::vector<engine::GameObject*>& templates) {
    if (!DropAbleAreaManager::instance) return;
    std::vector<engine::GameObject*> served;
    for (engine::GameObject* candidate : templates) {
        auto* brain = candidate->GetComponent<ICollectable>();
        if (brain == nullptr || DropAbleAreaManager::instance->HasOutletFor(static_cast<ProductScript::Type>(brain->GetMyType())))
            served.push_back(candidate);
    }
    if (!served.empty()) templates = std::move(served);
}

engine::GameObject* CustomerManager::Spawn(const std::vector<engine::Ref<engine::GameObject>>& list,
                                           engine::Transform* anchor, Customer::CustomerType kind) {
    _currentList = list;
    std::vector<engine::GameObject*> fitting;
    for (const auto& candidate : list) {
        auto* customer = candidate ? candidate->GetComponent<Customer>() : nullptr;
        if (customer != nullptr && customer->customerType == kind) fitting.push_back(candidate.get());
    }
    KeepThoseWithAnOutlet(fitting);
    if (fitting.empty() || anchor == nullptr) {
        engine::Log::Error("CustomerManager '", name(), "' has no ",
                           kind == Customer::CustomerType::DineIn ? "dine-in" : "pick-up",
                           " customer template or no spawn point for this spawn");
        return nullptr;
    }
    engine::GameObject* chosen = fitting[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fitting.size())))];
    engine::Vector3 r = engine::Random::insideUnitSphere();
    engine::Vector3 a = anchor->position();
    engine::Vector3 at{a.x + r.x * spawnRadius, a.y, a.z + r.z * spawnRadius};
    engine::GameObject* copy = engine::Instantiate(chosen, at, engine::Quaternion::identity());
    // Both kinds go home to the spawn point they came from; a dine-in customer is removed there.
    if (auto* brain = copy->GetComponent<CustomerCollectingController>()) brain->SetDefaultPosition(anchor);
    customers.emplace_back(copy);
    return copy;
}

void CustomerManager::GenerateCustomer(int32_t val, bool isSecond) {
    const auto& list = isSecond ? customerPrefab2 : customerPrefab;
    engine::Transform* anchor = isSecond ? instantiatedPosition2.get() : instantiatedPosition.get();
    for (int32_t i = 0; i < val; ++i) Spawn(list, anchor, Customer::CustomerType::TakeAway);
}

void CustomerManager::SetTableToCustomers(int32_t val, IDropArea* area) {
    if (area == nullptr) return;
    std::vector<engine::Ref<engine::Transform>> seats = area->GetStandingPositions();
    for (int32_t i = 0; i < val; ++i) {
        engine::GameObject* copy =
            Spawn(customerPrefab, instantiatedPosition.get(), Customer::CustomerType::DineIn);
        if (copy == nullptr) return;
        if (auto* brain = copy->GetComponent<ICollectable>()) {
            brain->SetTable(area);
            if (static_cast<size_t>(i) < seats.size())
                brain->SetReachTarget(seats[static_cast<size_t>(i)].get());
            else
                engine::Log::Error("CustomerManager: the table has no seat ", i, " for its customer");
        }
        area->AddCustomers(copy);
        area->SetTableEatTarget(area->GetTableEatTarget() + DropArea::kEatTargetPerCustomer);
    }
}

void CustomerManager::Remove(engine::GameObject* customer) {
    std::erase_if(customers, [&](const engine::Ref<engine::GameObject>& c) { return c.get() == customer; });
    engine::Destroy(customer);
}

void CustomerManager::DestroyTheCustomer(Customer* customer, CustomerCollectingController* cCS) {
    if (customer == nullptr || cCS == nullptr || !cCS->defaultPosition) return;
    engine::Transform* home = cCS->defaultPosition.get();
    if (engine::Vector3::Distance(customer->transform()->position(), home->position()) >= kPickupRemovalDistance) return;
    Remove(customer->gameObject());
    GenerateCustomer(1, instantiatedPosition2 && home == instantiatedPosition2.get());
}

bool CustomerManager::DestroyTheCustomerOnly(Customer* customer) {
    if (customer == nullptr) return false;
    auto* brain = customer->GetComponent<CustomerCollectingController>();
    if (brain == nullptr || !brain->defaultPosition) return false;
    if (engine::Vector3::Distance(customer->transform()->position(), brain->defaultPosition->position()) >=
        kDineInRemovalDistance)
        return false;
    Remove(customer->gameObject());
    return true;
}
