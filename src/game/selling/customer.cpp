/*
 * Runs one buyer from its first order to its departure. Start draws the demand and hooks
 * CheckProduct to the stack; LateUpdate then steers toward the point the brain gives, sets the
 * pose and, for a pick-up customer, watches the wait and reports to the manager once it is full
 * and has arrived. A dine-in customer is switched through SitToTable, EnableEating and
 * LeaveTheTable; while it sits, moving is off and LateUpdate does nothing. Delayed moods and the
 * end of a meal run as coroutines.
 */
#include "game/selling/customer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/production/i_collectable.h"
#include "game/selling/customer_collecting_controller.h"
#include "game/selling/customer_manager.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace {

constexpr float kMinSpeed = 3;
constexpr float kMaxSpeed = 4;
constexpr float kMinAnimationSpeed = 0.7f;
constexpr float kMaxAnimationSpeed = 0.9f;
constexpr float kMaxStoppingDistance = 0.35f;
constexpr int32_t kCarryingFrom = 2;  // items on the stack from which the carrying pose shows

}  // namespace

void Customer::Start() {
    SetMoving(true);
    collectable = GetComponent<ICollectable>();
    stackingController = GetComponent<StackingController>();
    cCs = GetComponent<CustomerCollectingController>();
    requiredItems = engine::Random::Range(1, requiredItems);
    // The stack holds just the demand, so LateUpdate can read a full stack as a satisfied
    // customer.
    if (stackingController) stackingController->stackLimit = requiredItems;
    if (!defaultSpeed && player) player->SetSpeed(engine::Random::Range(kMinSpeed, kMaxSpeed));
    CheckProduct();
    if (stackingController) stackingController->AddProductAction = [this] { CheckProduct(); };
    StartCoroutine(SettleIn());
}

void Customer::OnDisable() {
    // The callback captures this customer, so it must not stay in the stack after the customer is
    // disabled.
    if (stackingController) stackingController->AddProductAction = nullptr;
}

engine::Routine Customer::SettleIn() {
    co_await engine::WaitForSeconds{kSettleSeconds};
    if (animatorController && animatorController->animator)
        animatorController->animator->speed = engine::Random::Range(kMinAnimationSpeed, kMaxAnimationSpeed);
    if (player) player->SetStoppingDistance(engine::Random::Range(0.0f, kMaxStoppingDistance));
}

int32_t Customer::StackCount() const {
    return stackingController ? static_cast<int32_t>(stackingController->productStack.size()) : 0;
}

void Customer::CheckProduct() {
    // A demand of 3 with 1 item on the stack shows 2.
    if (requiredText) requiredText->text = std::to_string(requiredItems - StackCount());
    waitingSince_ = -1;  // an item taken ends the wait
    waitShown_ = false;
    if (customerType == CustomerType::TakeAway && StackCount() >= requiredItems && !satisfiedShown_) {
        satisfiedShown_ = true;
        ShowEmotion(EmojiType::happy);
    }
    if (StackCount() >= kCarryingFrom) {
        customerState = CustomerState::idleStacking;
        if (animatorController) animatorController->PlayCarryStill(true);
    }
}

// Compares the gap between the two distances, since each agent gets its own stopping distance.
// With a stopping distance of 0.2 and a reach of 0.31, 0.45 left counts as arrived (gap 0.25) and
// 0.6 left does not (gap 0.4).
bool Customer::Arrived() const {
    return player && reachDistance > std::abs(player->remainingDistance() - player->stoppingDistance());
}

void Customer::LateUpdate() {
    if (!Moving()) return;
    if (customerType == CustomerType::DineIn && leftTable && CustomerManager::instance &&
        CustomerManager::instance->DestroyTheCustomerOnly(this))
        return;
    if (player && collectable) player->SetDestination(collectable->GetAvailableArea());
    bool full = stackingController && StackCount() == stackingController->stackLimit;
    if (full && icon) icon->SetActive(false);
    bool arrived = Arrived();
    if (customerType == CustomerType::TakeAway) {
        ShowWalking(arrived);
        // A full customer is not waiting even when it stands still, so only one that still wants
        // items builds up waiting time.
        WatchTheWait(arrived && !full);
        // A full customer back at its spawn point is done, whatever pose it carries.
        if (arrived && full && CustomerManager::instance) CustomerManager::instance->DestroyTheCustomer(this, cCs.get());
    }
    // The squared speed is capped at 1: a speed of 0.5 gives 0.25, and the random walking speeds
    // of 3 to 4 give 1.
    if (player && animatorController)
        animatorController->ControlPlayerAnimation(std::min(player->velocity().sqrMagnitude(), 1.0f));
}

void Customer::ShowWalking(bool arrived) {
    if (arrived) {
        customerState = hasStack ? CustomerState::idleStacking : CustomerState::idle;
        if (hasStack && animatorController) animatorController->PlayCarryStill(true);
        return;
    }
    if (hasStack) {
        if (animatorController) animatorController->PlayCarryStill(false);
        customerState = CustomerState::walkingStacking;
    } else {
        customerState = CustomerState::walking;
    }
}

void Customer::ShowEmotion(EmojiType type) {
    if (auto* emitter = GetComponent<_EmojiController>()) emitter->PlayEmojis(type);
}

// A wait that begins at second 10 shows sad at second 18, once. Walking on, filling up or taking
// an item, which goes through CheckProduct, sets the start back to -1, and the 8 seconds count
// afresh.
void Customer::WatchTheWait(bool waiting) {
    if (!waiting) {
        waitingSince_ = -1;
        waitShown_ = false;
        return;
    }
    const double now = engine::Time::time();
    if (waitingSince_ < 0) waitingSince_ = now;
    if (!waitShown_ && now - waitingSince_ >= kLongWaitSeconds) {
        waitShown_ = true;
        ShowEmotion(EmojiType::sad);
    }
}

engine::Routine Customer::ComplainOfAnEmptyTable() {
    co_await engine::WaitForSeconds{kEmptyTableSeconds};
    // Nothing cancels this coroutine, so on waking it checks whether food came or the customer
    // left.
    if (!ate_ && !leftTable) ShowEmotion(EmojiType::angry);
}

void Customer::SitToTable() {
    // Entering the table's volume again while seated is no new sitting down.
    if (customerState != CustomerState::SitIdle && customerState != CustomerState::SitEating) {
        ate_ = false;
        StartCoroutine(ComplainOfAnEmptyTable());
    }
    SetMoving(false);
    // The agent is off while seated, so it can't steer the customer off the seat; LeaveTheTable
    // turns it on again.
    if (player) player->SetEnabled(false);
    customerState = CustomerState::SitIdle;
    if (animatorController) animatorController->PlayIdleSit(true);
}

void Customer::LeaveTheTable() {
    SetMoving(true);
    if (player) player->SetEnabled(true);
    if (animatorController) {
        animatorController->PlayEating(false);
        animatorController->PlayIdleSit(false);
        animatorController->PlayRun(true);
    }
    leftTable = true;
}

void Customer::EnableEating(bool start) {
    SetEating(start);
    if (start) {
        // Stays true after the meal until the next sitting down, so a fed customer doesn't
        // complain.
        ate_ = true;
        customerState = CustomerState::SitEating;
        if (animatorController) animatorController->PlayEating(true);
        // EatFor calls back with false, which starts no coroutine, so one call gives one meal of 5
        // seconds.
        StartCoroutine(EatFor(kEatingSeconds));
    } else {
        customerState = CustomerState::SitIdle;
        if (animatorController) animatorController->PlayEating(false);
    }
}

engine::Routine Customer::EatFor(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    EnableEating(false);
}

void Customer::PlayBoxRun(bool value) {
    if (animatorController) animatorController->PlayBoxRun(value);
}

void Customer::PlayIdleTrigger() {
    if (animatorController) animatorController->PlayIdleTrigger();
}

// ---- direct ordering: no caller in the game, kept for scenes that drive a customer themselves

void Customer::SetDestination(engine::Transform* target, IDropArea* dropArea) {
    destination = target;
    currentArea = dropArea;
    if (dropArea != nullptr) dropArea->AddCustomers(gameObject());
}

void Customer::AddMyItem() {
    if (!currentArea || !currentArea->HasItem()) return;
    engine::GameObject* item = currentArea->RemoveItem();
    auto* product = item ? item->GetComponent<ProductScript>() : nullptr;
    if (product == nullptr) return;
    if (stackingController) stackingController->AddProduct(product);
    ++pickedItems;
}

void Customer::DestinationReached() { StartCoroutine(TakeUntilSatisfied()); }

engine::Routine Customer::TakeUntilSatisfied() {
    // Takes at most one item per frame and keeps polling while the area is empty, until
    // pickedItems reaches requiredItems.
    while (NeedMoreItems()) {
        if (currentArea && currentArea->HasItem()) AddMyItem();
        co_await engine::NextFrame{};
    }
}
