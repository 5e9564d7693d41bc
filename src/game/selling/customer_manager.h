#pragma once
// Spawns and removes the customers of a farm: pick-up customers for racks (each removed one is
// replaced at once, from the same template list and spawn point) and batches of dine-in customers
// booked to a table's seats. A list may hold both kinds: racks draw only its pick-up templates and
// tables only its dine-in ones, since a customer of the other kind could never finish its visit.
#include <cstdint>
#include <vector>

#include "game/selling/customer.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class CustomerCollectingController;
class IDropArea;

class CustomerManager : public engine::Component {
public:
    static inline engine::Ref<CustomerManager> instance;

    std::vector<engine::Ref<engine::GameObject>> customerPrefab;   // rack and table customers
    std::vector<engine::Ref<engine::GameObject>> customerPrefab2;  // customers of bouquet racks
    // The spawn points of the two lists; also where customers go home to.
    engine::Ref<engine::Transform> instantiatedPosition;
    engine::Ref<engine::Transform> instantiatedPosition2;
    std::vector<engine::Ref<engine::GameObject>> customers;  // every live customer
    std::vector<engine::Ref<engine::GameObject>> _currentList;  // the list the last spawn drew from
    float spawnRadius = 0;
    engine::Ref<engine::GameObject> audio;  // crowd sound, on while any customer exists

    static constexpr float kPickupRemovalDistance = 4;
    static constexpr float kDineInRemovalDistance = 3;

    void Awake() override;
    void Update() override;

    // `val` pick-up customers, from the second list at the second spawn point when `isSecond`.
    void GenerateCustomer(int32_t val, bool isSecond);
    // Spawns `val` dine-in customers and books them to the seats of `area`.
    void SetTableToCustomers(int32_t val, IDropArea* area);
    // A full pick-up customer back home (within 4 units of its spawn point) is removed and replaced.
    void DestroyTheCustomer(Customer* customer, CustomerCollectingController* cCS);
    // A dine-in customer within 3 units of its exit point is removed; true when it was.
    bool DestroyTheCustomerOnly(Customer* customer);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("customerPrefab", &CustomerManager::customerPrefab);
        v.Field("customerPrefab2", &CustomerManager::customerPrefab2);
        v.Field("instantiatedPosition", &CustomerManager::instantiatedPosition);
        v.Field("instantiatedPosition2", &CustomerManager::instantiatedPosition2);
        v.State("customers", &CustomerManager::customers);
        v.State("_currentList", &CustomerManager::_currentList);
        v.Field("spawnRadius", &CustomerManager::spawnRadius, engine::AtLeast(0));
        v.Field("audio", &CustomerManager::audio);
    }

private:
    // A copy of a random template of `list` whose customer is of `kind`, scattered around `anchor`;
    // null when there is none.
    static void KeepThoseWithAnOutlet(std::vector<engine::GameObject*>& templates);
    engine::GameObject* Spawn(const std::vector<engine::Ref<engine::GameObject>>& list, engine::Transform* anchor,
                              Customer::CustomerType kind);
    void Remove(engine::GameObject* customer);
};
