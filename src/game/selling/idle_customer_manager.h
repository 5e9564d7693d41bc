#pragma once
// The queue in front of a counter: customers are spawned one every `generationTime` seconds up to
// `capacity`, walk to numbered spots (head first) and wait there; serving the head hands back the
// anchor where its item goes and moves everyone behind it up a spot.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"

class CustomerIdle;

class IdleCustomerManager : public engine::Component {
public:
    static inline engine::Ref<IdleCustomerManager> instance;

    int32_t customerId = 0;  // running count that varies the customers' looks
    int32_t capacity = 4;
    float generationTime = 2;
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<engine::Transform> instantiatePos;  // spawn point, and where served customers go
    std::vector<engine::Ref<engine::GameObject>> allCustomer;     // the queue, head first
    std::vector<engine::Ref<engine::GameObject>> reachedInQueue;  // arrived at their spot
    std::vector<engine::Ref<engine::Transform>> targetPositions;  // the spots, head first
    engine::Ref<engine::GameObject> parent;                       // "All Customer"
    int32_t newCapacity = 0;                                      // not used

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts the spawning; a second call while it runs changes nothing (the zone's start-up and
    // its purchase both call it).
    void StartCustomerDemand();
    void SpawnCustomer() { AddCustomer(); }
    void AddCustomer();
    void SetDestinationOfCustomers();
    void CustomerReached(CustomerIdle* cust);
    // Serves the head of the queue: null unless it stands at its spot.
    engine::Transform* GetFirstCustomerInQueue();
    void CheckUpgrade() {}

    // The head of the queue stands at its spot, waiting to be served.
    bool HasWaitingCustomer() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("customerId", &IdleCustomerManager::customerId);
        v.Field("capacity", &IdleCustomerManager::capacity, engine::AtLeast(0));
        v.Field("generationTime", &IdleCustomerManager::generationTime, engine::AtLeast(0));
        v.Field("prefab", &IdleCustomerManager::prefab, engine::NotNull());
        v.Field("instantiatePos", &IdleCustomerManager::instantiatePos, engine::NotNull());
        v.State("allCustomer", &IdleCustomerManager::allCustomer);
        v.State("reachedInQueue", &IdleCustomerManager::reachedInQueue);
        v.Field("targetPositions", &IdleCustomerManager::targetPositions);
        v.State("parent", &IdleCustomerManager::parent);
        v.State("newCapacity", &IdleCustomerManager::newCapacity);
    }

private:
    engine::Routine SpawnLoop();
    void DropGone();  // customers destroyed by other means leave the lists

    engine::RoutineHandle spawning_;
    engine::Event<>::Token upgradeToken_ = 0;
};
