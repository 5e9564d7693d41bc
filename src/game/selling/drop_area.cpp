/*
 * Stores items in slots, keeps the customers booked to the area and, for a table, runs the meal
 * from first bite to next batch. Each frame Update lets RunTableCycle start or stop eating; after
 * a delay EatingProcess launches EatingLoop, whose passes hand items to seated customers. When the
 * quota areaEatTarget is spent, ChangeOver releases the batch and asks CustomerManager for
 * another. The routines share pauseWorking, which idles the loop without ending it.
 */
#include "game/selling/drop_area.h"

#include <algorithm>

#include "game/production/i_collectable.h"
#include "game/selling/customer_manager.h"
#include "game/selling/i_customer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/routine/scheduler.h"

void DropArea::Start() { BuildSlots(); }

// Fills items and positions in step, because a slot's index is used for both. With a
// positionParent its children alone set the slot count and capacity is ignored, so SlotCount and
// GetCapacity can differ.
void DropArea::BuildSlots() {
    items.clear();
    positions.clear();
    if (positionParent) {
        for (engine::Transform* child : positionParent->children()) {
            positions.emplace_back(child);
            items.emplace_back();
        }
        return;
    }
    for (int32_t i = 0; i < capacity; ++i) {
        positions.push_back(defaultPositionToDrop);
        items.emplace_back();
    }
}

engine::Transform* DropArea::PutInLowestSlot(engine::GameObject* obj) {
    auto empty = std::find_if(items.begin(), items.end(), [](const engine::Ref<engine::GameObject>& i) { return !i; });
    // A null obj is refused even when there is room, so a null result alone does not mean full;
    // _isFull is brought up to date either way.
    if (empty == items.end() || obj == nullptr) {
        _isFull = empty == items.end();
        return nullptr;
    }
    obj->transform()->SetParent(nullptr);
    *empty = obj;
    size_t slot = static_cast<size_t>(empty - items.begin());
    // Relies on the occupied slots forming a prefix: the lowest empty slot is then the last one
    // exactly when this item fills the area. With 4 slots, filling slot 3 gives 3 + 1 == 4, so
    // full.
    _isFull = slot + 1 == items.size();
    return positions[slot].get();
}

engine::GameObject* DropArea::TakeFromHighestSlot() {
    auto occupied =
        std::find_if(items.rbegin(), items.rend(), [](const engine::Ref<engine::GameObject>& i) { return bool(i); });
    if (occupied == items.rend()) return nullptr;
    engine::GameObject* item = occupied->get();
    *occupied = nullptr;
    // A carrier waiting inside a full area is entered again now that there is room.
    const bool hadNoRoom = _isFull;
    // Cleared before ActiveArea, so that anyone entering again finds isFull false and the emptied
    // slot ready. Taking from an area that already had room does not restart the volumes.
    _isFull = false;
    if (hadNoRoom) ActiveArea();
    return item;
}

// The item must not be null. An item without a ProductScript, or an area without a cash generator,
// pays nothing and reports nothing.
void DropArea::PayFor(engine::GameObject* item) const {
    auto* product = item->GetComponent<ProductScript>();
    if (product == nullptr || !mycashGenerator) return;
    mycashGenerator->GenerateCash(product->CashBundles());
}

void DropArea::Unsupported(const char* operation, const engine::Component* on) {
    engine::Log::Error(on->type().name, " '", on->name(), "' does not support ", operation);
}

bool DropArea::HasItem() {
    return std::any_of(items.begin(), items.end(), [](const engine::Ref<engine::GameObject>& i) { return bool(i); });
}

void DropArea::AddCustomers(engine::GameObject* customer) {
    // A booking beyond customersCapacity is dropped silently; CheckCustomer tells whether it was
    // taken.
    if (customer != nullptr && GetCurrentCustomerCount() < customersCapacity) myCustomers.emplace_back(customer);
}

// Hands back its argument even if that customer was never booked, so the result proves nothing
// about the booking.
engine::GameObject* DropArea::ReleaseCustomer(engine::GameObject* customer) {
    std::erase_if(myCustomers, [&](const engine::Ref<engine::GameObject>& c) { return c.get() == customer; });
    return customer;
}

bool DropArea::CheckCustomer(engine::GameObject* customer) {
    return customer != nullptr && std::any_of(myCustomers.begin(), myCustomers.end(),
                                              [&](const engine::Ref<engine::GameObject>& c) { return c.get() == customer; });
}

void DropArea::SitCustomerToTable(engine::GameObject* gb) {
    if (gb == nullptr) return;
    if (auto* customer = gb->GetComponent<ICustomer>()) customer->SitToTable();
    if (auto* brain = gb->GetComponent<ICollectable>()) brain->SitToTable();
}

void DropArea::ActiveArea() {
    for (engine::Collider* volume : GetComponents<engine::Collider>()) {
        // Volumes that are already disabled must be skipped, or the off-and-on below would leave
        // them switched on.
        if (!volume->isTrigger() || !volume->enabled()) continue;
        volume->SetEnabled(false);
        volume->SetEnabled(true);
    }
}

// ---- the table cycle

void DropArea::Update() {
    if (_AreaType == DropAreaType::table) RunTableCycle();
}

void DropArea::RunTableCycle() {
    bool batchBooked = GetCurrentCustomerCount() == customersCapacity;
    bool hasFood = HasItem();
    if (hasFood && batchBooked) {
        // The handle is reset only in StopEating, so the start delay is not launched again on each
        // frame that food and a full batch last.
        if (!starteatingProcess) starteatingProcess = StartCoroutine(StartEatingAfterDelay());
    } else {
        StopEating();
    }
    if (!hasFood && batchBooked) {
        // While a full batch is still on its way to the seats, the sign is left as it was.
        if (AnyBookedCustomerSeated()) ShowAbuse(true);
    } else {
        ShowAbuse(false);
    }
}

// Leaves changeOver_ alone: a change-over empties the bookings itself, which brings RunTableCycle
// here, and it must still go on to book the next batch.
void DropArea::StopEating() {
    if (starteatingProcess) StopCoroutine(starteatingProcess);
    starteatingProcess = {};
    if (eatingProcess) StopCoroutine(eatingProcess);
    eatingProcess = {};
}

bool DropArea::AnyBookedCustomerSeated() const {
    return std::any_of(myCustomers.begin(), myCustomers.end(), [](const engine::Ref<engine::GameObject>& c) {
        auto* brain = c ? c->GetComponent<ICollectable>() : nullptr;
        return brain != nullptr && brain->GetSeatedCondition();
    });
}

void DropArea::ShowAbuse(bool show) {
    if (abuseCanvas && abuseCanvas->activeSelf() != show) abuseCanvas->SetActive(show);
}

bool DropArea::eatingLoopRunning() const { return eatingProcess && engine::Routines().IsRunning(eatingProcess); }

bool DropArea::changeOverRunning() const { return changeOver_ && engine::Routines().IsRunning(changeOver_); }

void DropArea::EatingProcess() {
    // Calling this while the loop runs only lifts the pause; a second loop would feed the table
    // twice as often.
    if (!eatingLoopRunning()) eatingProcess = StartCoroutine(EatingLoop());
    pauseWorking = false;
}

engine::Routine DropArea::StartEatingAfterDelay() {
    co_await engine::WaitForSeconds{kEatingStartDelay};
    EatingProcess();
}

engine::Routine DropArea::EatingLoop() {
    // Yields before the first pass, so EatingProcess has cleared pauseWorking by the time it is
    // read.
    co_await engine::NextFrame{};
    for (;;) {
        if (!pauseWorking) FeedSeatedCustomers();
        co_await engine::WaitForSeconds{kEatingPassSeconds};
    }
}

void DropArea::FeedSeatedCustomers() {
    // By index over a copy: a change-over started in this pass must not disturb the walk.
    std::vector<engine::Ref<engine::GameObject>> booked = myCustomers;
    for (const auto& customerObject : booked) {
        if (!customerObject) continue;
        auto* brain = customerObject->GetComponent<ICollectable>();
        auto* customer = customerObject->GetComponent<ICustomer>();
        if (brain == nullptr || customer == nullptr || !brain->GetSeatedCondition()) continue;
        if (!customer->Eating()) {
            if (engine::GameObject* item = RemoveItem()) {
                --areaEatTarget;
                // With a target of 1 and two hungry customers, the first item brings it to 0 and
                // starts the change-over; the second brings it to -1, which is set back to 0, and
                // the running change-over is not started again.
                if (areaEatTarget <= 0) {
                    areaEatTarget = 0;
                    pauseWorking = true;
                    // Later customers of this pass may still take an item; the quota is spent once.
                    if (!changeOverRunning()) changeOver_ = StartCoroutine(ChangeOver());
                }
                customer->EnableEating(true);
                engine::Destroy(item);
            }
        }
        ShowAbuse(!HasItem());
    }
}

// Counted from the last item of the quota, the batch leaves after 1 second, the next is requested
// after 4 and the pause is lifted after 7, unless EatingProcess lifts it sooner. The target stays
// at 0 here, and at 0 the next item taken would end the batch, so a new one needs
// SetTableEatTarget first.
engine::Routine DropArea::ChangeOver() {
    co_await engine::WaitForSeconds{kReleaseDelay};
    for (int32_t i = 0; i < customersCapacity && !myCustomers.empty(); ++i) {
        engine::GameObject* leaving = ReleaseCustomer(myCustomers.front().get());
        // A null front entry has just been erased by ReleaseCustomer, along with any other null
        // ones, so there is nobody to send away.
        if (leaving == nullptr) continue;
        if (auto* brain = leaving->GetComponent<ICollectable>()) brain->LeaveTheTable();
        if (auto* customer = leaving->GetComponent<ICustomer>()) customer->LeaveTheTable();
    }
    co_await engine::WaitForSeconds{kRebookDelay};
    if (CustomerManager::instance)
        CustomerManager::instance->SetTableToCustomers(customersCapacity, this);
    else
        engine::Log::Error("DropArea '", name(), "': no CustomerManager to book the next batch");
    co_await engine::WaitForSeconds{kResumeDelay};
    pauseWorking = false;
}
