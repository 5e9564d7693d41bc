/*
 * Passes products from the player's stack to the head of the queue while the player is inside the
 * trigger. Entering fills the timer, staying adds to it, and ServeHead is tried once the interval
 * is met.
 */
#include "game/selling/queue_counter.h"

#include "game/carry/stacking_controller.h"
#include "game/selling/cash_genrator.h"
#include "game/selling/idle_customer_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

namespace {

constexpr const char* kPlayerTag = "Player";

}  // namespace

void QueueCounter::OnTriggerEnter(engine::Collider* other) {
    if (!other->CompareTag(kPlayerTag)) return;
    farmerOnPad = true;
    sinceServe = serveInterval;  // the first item goes at once
}

void QueueCounter::OnTriggerStay(engine::Collider* other) {
    if (!other->CompareTag(kPlayerTag)) return;
    farmerOnPad = true;
    sinceServe += engine::Time::deltaTime();
    if (sinceServe < serveInterval) return;
    // A failed attempt leaves the timer full, so the next call tries again at once instead of
    // waiting another interval.
    if (ServeHead()) sinceServe = 0;
}

void QueueCounter::OnTriggerExit(engine::Collider* other) {
    if (other->CompareTag(kPlayerTag)) farmerOnPad = false;
}

bool QueueCounter::ServeHead() {
    StackingController* farmer = StackingController::OfPlayer();
    // Tested before the product is taken; otherwise it could leave the stack with nobody to
    // receive it.
    if (!queue || farmer == nullptr || !queue->HasWaitingCustomer()) return false;
    ProductScript* item = farmer->TakeTopProduct(productType);
    if (item == nullptr) return false;
    engine::Transform* anchor = queue->GetFirstCustomerInQueue();
    item->GenerateCash(cashPile.get());
    engine::Transform* t = item->transform();  // the anchor is there: a customer waited
    // Older tweens would go on moving the item during its jump to the anchor's origin.
    engine::Tween::KillTweensOf(t);
    t->SetParent(anchor);
    engine::Tween::LocalJump(t, engine::Vector3::zero(), kFlightJumpPower, 1, kFlightSeconds);
    return true;
}
