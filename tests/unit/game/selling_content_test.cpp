// Farm content for selling, loaded from the game's asset files: the stations, customer templates
// and cash piles load, and their references land where the code expects them.
//
// The tests of drop areas and customers wait for the loader to stop reading a component entry's
// "type" key (its class) into the component's own field called "type" as well; until then no Rack,
// Table or customer brain loads from a file.
#include <filesystem>
#include <memory>

#include "game/game_components.h"
#include "game/selling/customer_idle.h"
#include "game/selling/idle_customer_manager.h"
#include "game/selling/queue_counter.h"
#include "game/selling/rack.h"
#include "game/selling/rack_setup.h"
#include "game/selling/table.h"
#include "game/selling/table_setup.h"
#include "platform/data/asset_source.h"
#include "platform/data/component_registry.h"
#include "platform/data/platform_components.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "selling_fixture.h"

using engine::GameObject;

namespace {

// Loads the farm's templates from the asset directory and checks the fields and references of the
// objects that come out; some tests then run frames to see them work. SetUp prepares the shared
// registry, configures the scene manager with it and the assets, and then makes the loader from
// the same two. Place puts a template into a scene of one object, while loader->Template hands
// back the template itself for tests that only read fields. Purchases are made by calling
// SetUnlocked on a station's zone, without a farmer or cash.
class SellingContentTest : public game_test::SellingTest {
protected:
    // The registry is a function-local static, filled once on the first call and then shared by
    // the tests in this process. It is returned by reference, so the scene manager and each test's
    // loader are given the same object.
    static engine::ComponentRegistry& Registry() {
        static engine::ComponentRegistry registry = [] {
            engine::ComponentRegistry r;
            engine::RegisterPlatformComponents(r);
            // The collider, rigidbody and agent types are added one by one beside the platform
            // set, so that templates naming them can be built.
            r.Add<engine::BoxCollider>();
            r.Add<engine::SphereCollider>();
            r.Add<engine::CapsuleCollider>();
            r.Add<engine::Rigidbody>();
            r.Add<engine::NavMeshAgent>();
            RegisterGameComponents(r);
            return r;
        }();
        return registry;
    }
    void SetUp() override {
        // The base SetUp builds the level scene with its HUD and economy, which the stations
        // placed later stand on.
        SellingTest::SetUp();
        Registry().InstallAsEventDispatcher();  // authored unlock actions call through it
        // The path starts from this source file: its directory is tests/unit/game, three levels up
        // is the project root, and assets lies below that. Moving this file to another depth means
        // changing the number of steps.
        auto root = std::filesystem::path(__FILE__).parent_path() / "../../../assets";
        auto assets = std::make_shared<engine::DirectoryAssets>(root);
        // The game's scene list names the layers its templates use.
        engine::LoadResult configured = engine::SceneManager::Configure(Registry(), assets);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with
        // loader still null.
        ASSERT_TRUE(configured) << configured.error;
        loader = std::make_unique<engine::SceneLoader>(Registry(), assets);
    }
    // Returns the one root object, or null after recording the loader's error. The EXPECT here
    // does not stop the calling test, so callers need their own ASSERT_NE before using the result.
    GameObject* Place(const std::string& templateName, const std::string& name) {
        // Place("RackStation", "Rack") makes {"objects": [{"template": "RackStation", "name":
        // "Rack"}]}. The names are pasted in without escaping, so they must not hold quotes or
        // backslashes.
        engine::SceneLoadResult result = loader->LoadText(
            R"({"objects": [{"template": ")" + templateName + R"(", "name": ")" + name + R"("}]})", templateName);
        EXPECT_TRUE(result.ok()) << result.error;
        return result.ok() ? result.roots.front() : nullptr;
    }
    std::unique_ptr<engine::SceneLoader> loader;
};

TEST_F(SellingContentTest, TheRackStationOffersThreeMilkShelvesPayingIntoItsPile) {
    GameObject* go = Place("RackStation", "Rack");
    ASSERT_NE(go, nullptr);
    auto* station = go->GetComponent<RackSetup>();
    // The size is asserted, not just expected, because the next line takes element 0.
    ASSERT_EQ(station->_rackGroups.size(), 1u);
    const RackGroup& group = station->_rackGroups[0];
    ASSERT_EQ(group.racks.size(), 3u);
    // Racks, renders and icons need one entry per shelf. SelectRack(0) in the next test switches
    // on racks[0] and shows its picture in icons[0], so the lists must also keep the same order.
    EXPECT_EQ(group.renders.size(), 3u);
    EXPECT_EQ(station->icons.size(), 3u);
    auto* pile = go->transform()->Find("CashPile")->gameObject()->GetComponent<CashGenrator>();
    ASSERT_NE(pile, nullptr);
    for (const auto& variant : group.racks) {
        auto* rack = variant->GetComponent<Rack>();
        ASSERT_NE(rack, nullptr);
        EXPECT_EQ(rack->type, ProductScript::Type::milkBottle);
        EXPECT_EQ(rack->GetDropAreaTypeAreaType(), DropAreaType::rack);
        // Comparing the pointers shows that every shelf pays into this station's own pile, not
        // merely into some pile.
        EXPECT_EQ(rack->mycashGenerator.get(), pile);
        EXPECT_FALSE(variant->activeSelf());
        EXPECT_GE(rack->GetStandingPositions().size(), 2u);
    }
    EXPECT_FALSE(station->selectionCanvas->activeSelf());
    EXPECT_EQ(station->_cashUnlockSystem->gameObject()->name(), "RackZone");
}

TEST_F(SellingContentTest, BuyingTheRackStationOpensItsPanelAndAChoiceStandsTheShelf) {
    GameObject* go = Place("RackStation", "Rack");
    ASSERT_NE(go, nullptr);
    auto* station = go->GetComponent<RackSetup>();
    Frame();
    // The station switches its zone on once it has started, so the checks on the zone need these
    // frames first.
    Seconds(0.1f);
    CashUnlockSystem* zone = station->_cashUnlockSystem.get();
    EXPECT_TRUE(zone->gameObject()->activeSelf());
    EXPECT_EQ(zone->UnlockAmount(), 60);
    // Unlocks at once, without paying in the 60. No frame runs before the next checks, so the
    // panel must open and the zone must go away within this call.
    zone->SetUnlocked();
    EXPECT_TRUE(station->selectionCanvas->activeSelf());
    EXPECT_FALSE(zone->gameObject()->activeSelf());
    station->SelectRack(0);
    // ActiveVariants gives one flag per shelf in list order, so this shows both that shelf 0
    // stands and that the other two stay off.
    EXPECT_EQ(ActiveVariants(station->_rackGroups[0].racks), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(station->icons[0]->sprite, "milk");
}

TEST_F(SellingContentTest, BuyingTheCounterStandsItAndStartsItsQueueOfMilkCustomers) {
    GameObject* go = Place("CounterStation", "Counter");
    ASSERT_NE(go, nullptr);
    auto* queue = go->GetComponent<IdleCustomerManager>();
    // The search has to include inactive children, because the counter stays inactive until it is
    // bought.
    auto* counter = go->GetComponentInChildren<QueueCounter>(true);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->queue.get(), queue);
    EXPECT_EQ(counter->productType, ProductScript::Type::milkBottle);
    EXPECT_NE(counter->cashPile.get(), nullptr);
    EXPECT_EQ(queue->targetPositions.size(), static_cast<size_t>(queue->capacity));
    Frame();
    // Three seconds is well beyond the 1.1 in which the first customer comes after the purchase,
    // so a queue that started too early would be seen here.
    Seconds(3);
    EXPECT_TRUE(queue->allCustomer.empty()) << "no queue before the counter is bought";
    EXPECT_FALSE(counter->gameObject()->activeInHierarchy());
    go->GetComponentInChildren<CashUnlockSystem>()->SetUnlocked();
    EXPECT_TRUE(counter->gameObject()->activeInHierarchy());
    Seconds(1.1f);
    // Exactly one: 1.1 seconds is long enough for the first customer and too short for a second.
    // The assert also guards the index on the next line.
    ASSERT_EQ(queue->allCustomer.size(), 1u);
    auto* customer = queue->allCustomer[0]->GetComponent<CustomerIdle>();
    ASSERT_NE(customer, nullptr);
    EXPECT_NE(customer->navMeshAgent.get(), nullptr);
    EXPECT_NE(customer->iceCreamGB.get(), nullptr);
    EXPECT_EQ(customer->allmodels->childCount(), 3);
}

TEST_F(SellingContentTest, TheTableStationOffersTablesForTwoAndFour) {
    GameObject* go = Place("TableStation", "Table");
    ASSERT_NE(go, nullptr);
    auto* station = go->GetComponent<TableSetup>();
    ASSERT_EQ(station->tables.size(), 2u);
    // Seats by position in station->tables: tables[0] seats two and tables[1] seats four. Each
    // table needs as many standing positions as its capacity, since those points are the seats.
    const int seats[] = {2, 4};
    for (size_t i = 0; i < 2; ++i) {
        auto* table = station->tables[i]->GetComponent<Table>();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->type, ProductScript::Type::milkBottle);
        EXPECT_EQ(table->GetDropAreaTypeAreaType(), DropAreaType::table);
        EXPECT_EQ(table->GetCustomerCapacity(), seats[i]);
        EXPECT_EQ(table->GetStandingPositions().size(), static_cast<size_t>(seats[i]));
        EXPECT_TRUE(table->abuseCanvas);
        EXPECT_TRUE(table->mycashGenerator);
    }
}

TEST_F(SellingContentTest, TheMilkCustomersBuyMilkAndAreOfTheirKind) {
    std::string error;
    // This is the template itself, not a placed copy, so the test only reads its fields and runs
    // no frames. The error text is printed only if the lookup fails.
    GameObject* buyer = loader->Template("MilkBuyer", error);
    ASSERT_NE(buyer, nullptr) << error;
    EXPECT_EQ(buyer->GetComponent<CustomerCollectingController>()->type, ProductScript::Type::milkBottle);
    EXPECT_EQ(buyer->GetComponent<Customer>()->customerType, Customer::CustomerType::TakeAway);
    EXPECT_EQ(buyer->GetComponent<StackingController>()->playerType, Farmer::PlayerType::PickupCustomer);

    GameObject* diner = loader->Template("MilkDiner", error);
    ASSERT_NE(diner, nullptr) << error;
    EXPECT_EQ(diner->GetComponent<Customer>()->customerType, Customer::CustomerType::DineIn);
    // An object can carry several ICollectable components, and GetComponent hands back a single
    // one. The cast is null both when that one is another brain and when there is none, so either
    // case fails.
    EXPECT_NE(dynamic_cast<CustomerSeatingController*>(diner->GetComponent<ICollectable>()), nullptr)
        << "the seat brain is the one the table asks";
    EXPECT_EQ(diner->GetComponent<CustomerSeatingController>()->type, ProductScript::Type::milkBottle);
}

TEST_F(SellingContentTest, AStartPileFromTheTemplateSpawnsAHundredNotes) {
    // The override sets isStartingScene on this placed pile only, through the same loader path
    // that scene files use.
    engine::SceneLoadResult result = loader->LoadText(
        R"({"objects": [{"template": "CashPile", "name": "StartCash",
            "overrides": [{"type": "CashGenrator", "field": "isStartingScene", "value": true}]}]})",
        "start pile");
    ASSERT_TRUE(result.ok()) << result.error;
    // One frame has to be enough for the pile to create all its notes; they are counted straight
    // after it.
    Frame();
    EXPECT_EQ(result.roots.front()->GetComponent<CashGenrator>()->cashObjects.size(), 100u);
}

}  // namespace
