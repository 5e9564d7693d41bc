// The registry of drop areas: availability checks and the random choices, which are uniform over
// the areas that qualify and answer "none" when no area does.
#include <functional>
#include <map>

#include "game/selling/rack.h"
#include "game/selling/truck_drop.h"
#include "selling_fixture.h"

using Type = ProductScript::Type;

namespace {

// Asks the registry which areas suit a worker or a customer, over lists whose order and stock the
// test controls. Listed builds an area, activates it and adds it, so an index such as 1 means the
// second area listed. A frame passes before anything is stocked, and lookups then answer with an
// index, an area or standing points, or with -1, null or an empty list. Random choices are drawn
// many times, since one draw proves little.
class DropAbleAreaManagerTest : public game_test::SellingTest {
protected:
    void SetUp() override {
        SellingTest::SetUp();
        registry = engine::GameObject::Create("DropAbleAreaManager")->AddComponent<DropAbleAreaManager>();
    }
    // A rack may already have listed itself on activation. The explicit AddArea does no harm then,
    // because a listed area is not added twice, so each area ends up with one entry.
    template <class Area> Area* Listed(Type type, int slots, const std::string& name) {
        Area* area = MakeArea<Area>({}, type, slots, {{0, 0, -1}}, name);
        area->gameObject()->SetActive(true);
        registry->AddArea(area);
        return area;
    }
};

TEST_F(DropAbleAreaManagerTest, AnAreaIsListedOnceAndCanBeRemoved) {
    TruckDrop* truck = Listed<TruckDrop>(Type::milkBottle, 2, "Truck");
    registry->AddArea(truck);
    EXPECT_EQ(registry->dropableAreas.size(), 1u);
    registry->RemoveTheArea(truck);
    EXPECT_TRUE(registry->dropableAreas.empty());
    // Removing an area that is no longer listed changes nothing.
    registry->RemoveTheArea(truck);
    EXPECT_TRUE(registry->dropableAreas.empty());
}

TEST_F(DropAbleAreaManagerTest, LookupsAnswerNoneWhenNoAreaQualifies) {
    Rack* full = Listed<Rack>(Type::milkBottle, 1, "FullRack");
    Listed<Rack>(Type::egg, 2, "EmptyEggRack");
    Frame();
    // One item fills the single slot, so milk has no room to drop, while the egg rack has room but
    // nothing to pick.
    Stock(full, 1);
    ASSERT_TRUE(full->isFull());

    EXPECT_FALSE(registry->CheckAvailabilityForHelper(Type::milkBottle));
    EXPECT_EQ(registry->GetRandomAreaToDrop(Type::milkBottle), -1);
    EXPECT_EQ(registry->GetRandomAvailableToDropp(Type::milkBottle), nullptr);
    EXPECT_FALSE(registry->CheckAvailabilityForCustomer(Type::egg));
    EXPECT_EQ(registry->GetRandomNoAreaToPick(Type::egg), -1);
    EXPECT_TRUE(registry->GetRandomAvailableAreaToPick(Type::egg).empty());
    // Waiting needs no stock, so the empty egg rack would still qualify here; honey, which has no
    // area at all, is asked for instead.
    EXPECT_TRUE(registry->GetRandomAreaToPickForCustomers(Type::honey).empty());
    registry->dropableAreas.clear();
    EXPECT_EQ(registry->GetRandomAreaToDrop(Type::milkBottle), -1) << "an empty registry";
}

TEST_F(DropAbleAreaManagerTest, RandomChoicesAreUniformOverTheQualifyingAreas) {
    Rack* full = Listed<Rack>(Type::milkBottle, 1, "FullRack");
    Rack* emptyA = Listed<Rack>(Type::milkBottle, 3, "EmptyA");
    Listed<Rack>(Type::egg, 3, "EggRack");
    Rack* emptyB = Listed<Rack>(Type::milkBottle, 3, "EmptyB");
    Frame();
    Stock(full, 1);

    std::map<int32_t, int> drops;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) ++drops[registry->GetRandomAreaToDrop(Type::milkBottle)];
    ASSERT_EQ(drops.size(), 2u) << "only the two milk racks with room are ever chosen";
    // Indexes follow the listing order: 0 is full and 2 is for eggs, leaving 1 and 3. Each is
    // expected 1500 times within 300, about eleven standard deviations, so chance hardly ever
    // fails this.
    EXPECT_NEAR(drops[1], draws / 2, draws / 10);
    EXPECT_NEAR(drops[3], draws / 2, draws / 10);
    EXPECT_EQ(registry->dropableAreas[1].get(), static_cast<IDropArea*>(emptyA));
    EXPECT_EQ(registry->dropableAreas[3].get(), static_cast<IDropArea*>(emptyB));

    std::map<IDropArea*, int> waits;
    for (int i = 0; i < draws; ++i) {
        auto stands = registry->GetRandomAreaToPickForCustomers(Type::milkBottle);
        ASSERT_EQ(stands.size(), 1u);
        // A standing point's parent is the area's own object, which tells whose point was drawn.
        ++waits[stands.front()->parent()->gameObject()->GetComponent<IDropArea>()];
    }
    EXPECT_EQ(waits.size(), 3u) << "a customer may wait at any milk rack, stocked or not";
    for (const auto& [area, count] : waits) EXPECT_NEAR(count, draws / 3, draws / 10);
}

TEST_F(DropAbleAreaManagerTest, CustomersNeverPickFromAreasThatPayOnDrop) {
    TruckDrop* truck = Listed<TruckDrop>(Type::milkBottle, 3, "Truck");
    truck->canGenerateCash = true;
    Rack* rack = Listed<Rack>(Type::milkBottle, 3, "Rack");
    Frame();
    Stock(truck, 2);
    EXPECT_FALSE(registry->CheckAvailabilityForCustomer(Type::milkBottle)) << "the truck holds items, the rack none";
    EXPECT_EQ(registry->GetRandomNoAreaToPick(Type::milkBottle), -1);
    // If the truck qualified too, an even draw would avoid it fifty times running about once in
    // 2^50 runs.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(registry->GetRandomAreaToPickForCustomers(Type::milkBottle), rack->GetStandingPositions());
    Stock(rack, 1);
    EXPECT_TRUE(registry->CheckAvailabilityForCustomer(Type::milkBottle));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(registry->GetRandomNoAreaToPick(Type::milkBottle), 1);
    EXPECT_TRUE(registry->CheckAvailabilityForHelper(Type::milkBottle)) << "workers may still fill the truck";
}

TEST_F(DropAbleAreaManagerTest, ADestroyedAreaIsNeverChosen) {
    Rack* gone = Listed<Rack>(Type::milkBottle, 3, "Gone");
    Rack* kept = Listed<Rack>(Type::milkBottle, 3, "Kept");
    Frame();
    engine::Destroy(gone->gameObject());
    Frame();
    // Fifty draws, because a single one could hit the surviving rack by luck.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(registry->GetRandomAvailableToDropp(Type::milkBottle), kept);
}

}  // namespace

namespace {

// What waits for a machine is no shop: a factory's input, or a rack that feeds a factory. Workers
// still deliver to both.
TEST_F(DropAbleAreaManagerTest, AFactoryInputOrAFeedingRackIsNoShopForCustomers) {
    struct Case {
        const char* what;
        std::function<void(Rack*)> make;
    };
    const Case cases[] = {
        {"a factory's input", [](Rack* area) { area->_AreaType = DropAreaType::Factory; }},
        {"a rack that feeds a factory", [](Rack* area) { area->isIceCream = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Racks of the earlier case stay in the scene; emptying the list keeps them out of the
        // lookups.
        registry->dropableAreas.clear();
        Rack* input = Listed<Rack>(Type::milkBottle, 3, "FactoryInput");
        c.make(input);
        Frame();
        // One item in three slots leaves room for a worker and stock for a customer, so the
        // refusals below come from the area's kind.
        Stock(input, 1);
        EXPECT_TRUE(registry->CheckAvailabilityForHelper(Type::milkBottle));
        EXPECT_FALSE(registry->CheckAvailabilityForCustomer(Type::milkBottle));
        EXPECT_TRUE(registry->GetRandomAreaToPickForCustomers(Type::milkBottle).empty());
        EXPECT_FALSE(registry->HasOutletFor(Type::milkBottle));
        Listed<Rack>(Type::milkBottle, 3, "Shop");
        EXPECT_TRUE(registry->HasOutletFor(Type::milkBottle)) << "an empty shop is an outlet";
        EXPECT_FALSE(registry->HasOutletFor(Type::iceCream));
    }
}

}  // namespace
