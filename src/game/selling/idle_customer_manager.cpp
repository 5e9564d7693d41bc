/*
 * Runs a counter queue on two lists: allCustomer holds the spawned customers, head first, and
 * reachedInQueue those that reported their arrival. A coroutine adds customers on a timer, and
 * both adding and serving reassign the spots by list index, so the place in the list decides the
 * place at the counter. Serving requires the head to be in both lists; it is then taken out of
 * both and the transform for its item goes back to the caller.
 */
#include "game/selling/idle_customer_manager.h"

#include <algorithm>

#include "game/progression/upgrades_manager.h"
#include "game/selling/customer_idle.h"
#include "game/settings/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/routine/scheduler.h"

namespace {

constexpr float kFirstSpawnDelay = 1;
constexpr int kSpawnShiftMin = -10;  // the spawn point is shifted along z by a whole number in [-10, 10)
constexpr int kSpawnShiftMax = 10;

}  // namespace

void IdleCustomerManager::Awake() { instance = this; }

void IdleCustomerManager::Start() {
    parent = engine::GameObject::Create("All Customer");
}

void IdleCustomerManager::OnEnable() {
    upgradeToken_ = UpgradesManager::SubscribeUpgradeComplete([this] { CheckUpgrade(); });
}

void IdleCustomerManager::OnDisable() {
    // Token 0 stands for no subscription, so disabling twice unsubscribes once.
    if (upgradeToken_ != 0) UpgradesManager::UnSubscribeUpgradeComplete(upgradeToken_);
    upgradeToken_ = 0;
}

void IdleCustomerManager::StartCustomerDemand() {
    // The handle is kept so that a repeat call finds the running loop; a second loop would double
    // the spawn rate.
    if (spawning_ && engine::Routines().IsRunning(spawning_)) return;
    spawning_ = StartCoroutine(SpawnLoop());
}

engine::Routine IdleCustomerManager::SpawnLoop() {
    // With generationTime at 2, attempts come at 1, 3, 5 and 7 seconds, which fills a queue of 4.
    // The loop goes on after that, so a freed place is refilled at the next attempt.
    co_await engine::WaitForSeconds{kFirstSpawnDelay};
    for (;;) {
        AddCustomer();
        co_await engine::WaitForSeconds{generationTime};
    }
}

void IdleCustomerManager::AddCustomer() {
    // Destroyed customers must go before the count, or they would hold places and keep new ones
    // out.
    DropGone();
    if (static_cast<int32_t>(allCustomer.size()) >= capacity) return;
    if (!prefab || !instantiatePos) {
        engine::Log::Error("IdleCustomerManager '", name(), "' has no customer template or spawn point");
        return;
    }
    if (static_cast<int32_t>(targetPositions.size()) < capacity) {
        engine::Log::Error("IdleCustomerManager '", name(), "' has ", targetPositions.size(),
                           " queue spots for a queue of ", capacity);
        return;
    }
    engine::Vector3 at = instantiatePos->position();
    at.z += static_cast<float>(engine::Random::Range(kSpawnShiftMin, kSpawnShiftMax));
    engine::GameObject* copy =
        engine::Instantiate(prefab.get(), at, engine::Quaternion::identity(), parent ? parent->transform() : nullptr);
    allCustomer.emplace_back(copy);
    // The newcomer's spot follows from its index: with two customers ahead it gets
    // targetPositions[2].
    SetDestinationOfCustomers();
}

void IdleCustomerManager::SetDestinationOfCustomers() {
    for (size_t i = 0; i < allCustomer.size() && i < targetPositions.size(); ++i) {
        if (!allCustomer[i]) continue;
        if (auto* customer = allCustomer[i]->GetComponent<CustomerIdle>())
            customer->SetCounterTarget(targetPositions[i].get());
    }
}

void IdleCustomerManager::CustomerReached(CustomerIdle* cust) {
    if (cust == nullptr) return;
    engine::GameObject* go = cust->gameObject();
    if (std::find(reachedInQueue.begin(), reachedInQueue.end(), go) != reachedInQueue.end()) return;
    reachedInQueue.emplace_back(go);
}

void IdleCustomerManager::DropGone() {
    std::erase_if(reachedInQueue, [](const engine::Ref<engine::GameObject>& c) { return !c; });
    std::erase_if(allCustomer, [](const engine::Ref<engine::GameObject>& c) { return !c; });
}

bool IdleCustomerManager::HasWaitingCustomer() const {
    // Being const, this does not purge: a destroyed head simply gives false until DropGone removes
    // it.
    if (allCustomer.empty() || !allCustomer.front()) return false;
    return std::find(reachedInQueue.begin(), reachedInQueue.end(), allCustomer.front()) != reachedInQueue.end();
}

engine::Transform* IdleCustomerManager::GetFirstCustomerInQueue() {
    DropGone();
    // The head of the queue is served, and only once it stands at its spot: a customer further
    // back may reach its spot first, and serving it would leave the head listed as served.
    if (!HasWaitingCustomer()) return nullptr;
    // Fetched before the erase, which destroys the list entry that holds the reference.
    engine::GameObject* head = allCustomer.front().get();
    allCustomer.erase(allCustomer.begin());
    std::erase(reachedInQueue, head);
    if (AudioManager::instance) AudioManager::instance->Play("Stack", 0);
    SetDestinationOfCustomers();  // the next one steps up at once
    auto* customer = head->GetComponent<CustomerIdle>();
    // Without a CustomerIdle or an anchor of its own, the customer's transform serves as the place
    // for the item, so a served head still yields a target.
    if (customer == nullptr) return head->transform();
    customer->CollectPopcorn();
    return customer->iceCreamGB ? customer->iceCreamGB->transform() : head->transform();
}
