// The customer manager: which template each spawn draws, where copies stand, and the crowd sound.
#include "game/selling/rack.h"
#include "game/selling/table.h"
#include "selling_fixture.h"

using engine::Vector3;

namespace {

using CustomerManagerTest = game_test::SellingTest;

// Spawns customers through the shared manager and checks the result in the scene. Areas pull
// customers in: switching a rack or a table on makes it ask the manager for as many as it has room
// for, and the manager draws from its template list those of a fitting kind. GenerateCustomer does
// the same by hand, and its flag chooses between the first and the second list with its spawn
// point.
TEST_F(CustomerManagerTest, RacksDrawPickUpTemplatesAndTablesDineInOnesFromAMixedList) {
    Managers();
    customers->customerPrefab = {PickupTemplate("Buyer", ProductScript::Type::milkBottle, 3), DineInTemplate("Diner")};
    // Thirty spawns from a list of two give a wrong kind ample chance to show up.
    customers->GenerateCustomer(30, false);
    for (Customer* c : LiveCustomers()) EXPECT_EQ(c->customerType, Customer::CustomerType::TakeAway);
    // The take-away customers are put out of sight and off the list, so the checks below see only
    // those the table asks for.
    for (Customer* c : LiveCustomers()) c->gameObject()->SetActive(false);
    customers->customers.clear();

    Table* table = MakeArea<Table>({5, 0, 0}, ProductScript::Type::milkBottle, 2, {{0, 0, 1}, {0, 0, -1}}, "Table");
    // The capacity must be set before the table is switched on, because switching it on is what
    // fills it.
    table->customersCapacity = 2;
    table->gameObject()->SetActive(true);
    ASSERT_EQ(table->GetCurrentCustomerCount(), 2);
    for (Customer* c : LiveCustomers()) EXPECT_EQ(c->customerType, Customer::CustomerType::DineIn);
}

TEST_F(CustomerManagerTest, AListWithoutTheKindSpawnsNothing) {
    Managers();
    customers->customerPrefab = {PickupTemplate("Buyer", ProductScript::Type::milkBottle, 3)};
    Table* table = MakeArea<Table>({5, 0, 0}, ProductScript::Type::milkBottle, 2, {{0, 0, 1}}, "Table");
    table->customersCapacity = 1;
    table->gameObject()->SetActive(true);
    // The list holds only a take-away customer, and the table gets nobody rather than one of the
    // wrong kind.
    EXPECT_EQ(table->GetCurrentCustomerCount(), 0);
    EXPECT_TRUE(customers->customers.empty());
}

TEST_F(CustomerManagerTest, CopiesAreScatteredOnTheGroundAroundTheirSpawnPoint) {
    Managers({4, 0, 4});
    customers->spawnRadius = 2;
    customers->customerPrefab = {PickupTemplate("Buyer", ProductScript::Type::milkBottle, 3)};
    customers->customerPrefab2 = {PickupTemplate("FlowerBuyer", ProductScript::Type::Bouquet, 3)};
    // The first 20 come from the first list and the next 5 from the second, so index 20 is where
    // the expected spawn point and name change in the loop.
    customers->GenerateCustomer(20, false);
    customers->GenerateCustomer(5, true);
    std::vector<Customer*> live = LiveCustomers();
    ASSERT_EQ(live.size(), 25u);
    for (size_t i = 0; i < live.size(); ++i) {
        bool second = i >= 20;
        engine::Transform* anchor = second ? customers->instantiatedPosition2.get() : customers->instantiatedPosition.get();
        Vector3 at = live[i]->transform()->position();
        EXPECT_LE(Vector3::Distance(at, anchor->position()), 2.0f + 1e-4f);
        EXPECT_EQ(at.y, anchor->position().y);
        EXPECT_EQ(live[i]->gameObject()->name(), second ? "FlowerBuyer(Clone)" : "Buyer(Clone)");
        // Each copy also remembers the point it came from, so that customers of the second list do
        // not head for the first one's spawn point.
        EXPECT_EQ(live[i]->GetComponent<CustomerCollectingController>()->defaultPosition.get(), anchor);
    }
    // The manager keeps the list of the latest call as its current one.
    EXPECT_EQ(customers->_currentList, customers->customerPrefab2);
}

TEST_F(CustomerManagerTest, TheCrowdSoundPlaysWhileAnyCustomerExists) {
    engine::GameObject* crowd = engine::GameObject::Create("Crowd");
    Managers();
    customers->audio = crowd;
    // Called by hand because the sound object was assigned only after the manager had been set up.
    customers->Awake();
    EXPECT_FALSE(crowd->activeSelf());
    customers->customerPrefab = {PickupTemplate("Buyer", ProductScript::Type::milkBottle, 3)};
    customers->GenerateCustomer(1, false);
    Frame();
    EXPECT_TRUE(crowd->activeSelf());
    engine::Destroy(LiveCustomers().front()->gameObject());
    Frames(2);
    EXPECT_FALSE(crowd->activeSelf()) << "the sound stops with the last customer";
}

TEST_F(CustomerManagerTest, AFullCustomerIsRemovedOnlyNearItsSpawnPoint) {
    Managers();
    customers->customerPrefab = {PickupTemplate("Buyer", ProductScript::Type::milkBottle, 2)};
    customers->GenerateCustomer(1, false);
    Frame();
    Customer* buyer = LiveCustomers().front();
    auto* brain = buyer->GetComponent<CustomerCollectingController>();
    // Keeps the buyer where the test puts it, so the distances below are exact.
    buyer->player->SetEnabled(false);
    // The limit lies between the two positions tried: 4.2 units is too far to be removed, 3.9 is
    // near enough.
    buyer->transform()->SetPosition({4.2f, 0, 0});
    customers->DestroyTheCustomer(buyer, brain);
    EXPECT_FALSE(buyer->gameObject()->destroyPending()) << "4.2 units away";
    buyer->transform()->SetPosition({3.9f, 0, 0});
    customers->DestroyTheCustomer(buyer, brain);
    EXPECT_TRUE(buyer->gameObject()->destroyPending());
    // The old buyer is only marked for destruction at this point, so the one live customer is its
    // replacement.
    EXPECT_EQ(LiveCustomers().size(), 1u) << "replaced at once";
}

}  // namespace

namespace {

// A farm's list names every customer it will have; while no area sells ice cream, its buyers are
// not drawn, and once a rack of it stands they are again. A list of only unserved customers still
// spawns them.
TEST_F(CustomerManagerTest, CustomersWhoseProductNoAreaSellsAreNotDrawnWhileOthersAre) {
    Managers();
    customers->customerPrefab = {PickupTemplate("MilkBuyer", ProductScript::Type::milkBottle, 3),
                                 PickupTemplate("IceCreamBuyer", ProductScript::Type::iceCream, 3)};
    Rack* milk = MakeArea<Rack>({5, 0, 0}, ProductScript::Type::milkBottle, 2, {{0, 0, 1}}, "MilkRack");
    milk->gameObject()->SetActive(true);
    // Only a milk rack stands, so all 20 must be milk buyers even though half of the list wants
    // ice cream.
    customers->GenerateCustomer(20, false);
    auto wanting = [&](ProductScript::Type type) {
        int n = 0;
        for (Customer* c : LiveCustomers())
            if (auto* brain = c->GetComponent<CustomerCollectingController>(); brain && brain->type == type) ++n;
        return n;
    };
    EXPECT_EQ(wanting(ProductScript::Type::iceCream), 0);
    Rack* iceCream = MakeArea<Rack>({-5, 0, 0}, ProductScript::Type::iceCream, 2, {{0, 0, 1}}, "IceCreamRack");
    iceCream->gameObject()->SetActive(true);
    // With both racks standing, 40 more spawns make it very unlikely that no ice cream buyer is
    // drawn. The test asks for more than 0 because the exact number is left to the draw.
    customers->GenerateCustomer(40, false);
    EXPECT_GT(wanting(ProductScript::Type::iceCream), 0);

    // No area sells honey, but nothing else is on the list. Leaving unserved customers out applies
    // only while others can be drawn, so this one still comes.
    customers->customerPrefab = {PickupTemplate("HoneyBuyer", ProductScript::Type::honey, 3)};
    customers->GenerateCustomer(1, false);
    EXPECT_EQ(wanting(ProductScript::Type::honey), 1);
}

}  // namespace
