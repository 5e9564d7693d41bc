// Drop areas: how slots are built, the slot rule (lowest empty in, highest occupied out), booking
// customers, and what taking an item pays.
#include <vector>

#include "game/carry/product_script.h"
#include "game/selling/rack.h"
#include "game/selling/table.h"
#include "game/selling/truck_drop.h"
#include "platform/physics/rigidbody.h"
#include "selling_fixture.h"

using engine::GameObject;

namespace {

// Counts the trigger volumes its body enters.
class EnterCounter : public engine::Component {
public:
    // Staying inside adds nothing, so a higher count means a volume was entered anew.
    int enters = 0;
    void OnTriggerEnter(engine::Collider*) override { ++enters; }
};

// Builds bare areas and products without the registry or the customer manager. MakeArea here hides
// the one the selling fixture offers under the same name. An area's fields are set right after
// AddComponent, and tests let a frame pass before dropping items, so that the area has made its
// slots from them.
class DropAreaTest : public game_test::SellingTest {
protected:
    // With slotChildren above 0 the area gets that many slot points and capacity plays no part;
    // with 0 it gets one shared drop point and capacity sets the number of slots.
    template <class Area> Area* MakeArea(int slotChildren, int capacity) {
        GameObject* go = GameObject::Create("Area");
        auto* area = go->AddComponent<Area>();
        area->capacity = capacity;
        area->type = ProductScript::Type::milkBottle;
        if (slotChildren > 0) {
            GameObject* parent = GameObject::Create("Slots", go->transform());
            for (int i = 0; i < slotChildren; ++i)
                GameObject::Create("Slot" + std::to_string(i), parent->transform())
                    ->transform()
                    ->SetLocalPosition({0, 0, static_cast<float>(i)});
            area->positionParent = parent->transform();
        } else {
            area->defaultPositionToDrop = GameObject::Create("DropPoint", go->transform())->transform();
        }
        return area;
    }
    // notes is the size of the single cash bundle, the number of notes paid when a paying area
    // gives the item away.
    static GameObject* Product(int notes = 1) {
        GameObject* go = GameObject::Create("Milk");
        auto* product = go->AddComponent<ProductScript>();
        product->type = ProductScript::Type::milkBottle;
        product->cashBundlesInfo = {notes};
        return go;
    }
    // An empty slot stays in items as a null entry, so the result has one flag per slot and a gap
    // would show.
    static std::vector<bool> Occupied(const DropArea* area) {
        std::vector<bool> slots;
        for (const auto& item : area->items) slots.push_back(bool(item));
        return slots;
    }
};

TEST_F(DropAreaTest, SlotsAreTheSlotChildrenOrCapacityCopiesOfTheDropPoint) {
    Table* withChildren = MakeArea<Table>(4, 10);
    Table* shared = MakeArea<Table>(0, 3);
    Frame();
    EXPECT_EQ(withChildren->SlotCount(), 4) << "capacity is not used when slot points are given";
    EXPECT_EQ(withChildren->positions[2].get(), withChildren->positionParent->GetChild(2));

    ASSERT_EQ(shared->SlotCount(), 3);
    std::vector<engine::Transform*> points;
    // Every drop returns the same transform, yet each uses up a slot, so the third fills the area.
    for (int i = 0; i < 3; ++i) points.push_back(shared->AddItem(Product()));
    EXPECT_EQ(points, std::vector<engine::Transform*>(3, shared->defaultPositionToDrop.get()));
    EXPECT_TRUE(shared->isFull());
}

TEST_F(DropAreaTest, SlotsFillLowestFirstAndEmptyHighestFirst) {
    Table* area = MakeArea<Table>(3, 0);
    Frame();
    EXPECT_FALSE(area->HasItem());
    EXPECT_EQ(area->RemoveItem(), nullptr) << "an empty area gives nothing";

    GameObject* first = Product();
    EXPECT_EQ(area->AddItem(first), area->positionParent->GetChild(0));
    EXPECT_EQ(first->transform()->parent(), nullptr) << "the item is detached from its carrier";
    EXPECT_EQ(area->AddItem(Product()), area->positionParent->GetChild(1));
    EXPECT_FALSE(area->isFull());
    GameObject* third = Product();
    EXPECT_EQ(area->AddItem(third), area->positionParent->GetChild(2));
    EXPECT_TRUE(area->isFull());

    // A refused item stays with the caller, which is why spare can be dropped again once slot 2 is
    // free.
    GameObject* spare = Product();
    EXPECT_EQ(area->AddItem(spare), nullptr) << "a full area takes nothing";
    EXPECT_EQ(Occupied(area), (std::vector<bool>{true, true, true}));

    // The last item in is the first out: slot 2 empties while 0 and 1 keep theirs.
    EXPECT_EQ(area->RemoveItem(), third);
    EXPECT_FALSE(area->isFull());
    EXPECT_EQ(Occupied(area), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(area->AddItem(spare), area->positionParent->GetChild(2)) << "the next drop goes back into slot 2";
    EXPECT_TRUE(area->isFull());

    // Slots 2, 1 and 0 empty in turn, after which filling starts at slot 0 again.
    for (int i = 0; i < 3; ++i) area->RemoveItem();
    EXPECT_FALSE(area->HasItem());
    EXPECT_EQ(area->AddItem(Product()), area->positionParent->GetChild(0));
}

TEST_F(DropAreaTest, TheSlotRuleHoldsOverAnySequenceOfDropsAndTakes) {
    Table* area = MakeArea<Table>(5, 0);
    Frame();
    // Occupied slots stay a prefix and the flag means "the last slot is occupied".
    const char* steps = "++-+++-+--+++++----+-";
    // Counts only drops and takes that succeeded. The steps bring it up to 4, down to 2, up to 5
    // with two drops refused, then to 1, 2 and 1.
    int held = 0;
    for (const char* s = steps; *s; ++s) {
        if (*s == '+') {
            if (area->AddItem(Product()) != nullptr) ++held;
        } else if (area->RemoveItem() != nullptr) {
            --held;
        }
        std::vector<bool> occupied = Occupied(area);
        // Slot i is occupied exactly when i is below held: with 2 held, slots 0 and 1 are filled
        // and 2 to 4 are empty.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(occupied[static_cast<size_t>(i)], i < held) << "after step " << (s - steps);
        EXPECT_EQ(area->isFull(), held == 5) << "after step " << (s - steps);
    }
}

TEST_F(DropAreaTest, TakingAnItemPaysItsNotesIntoTheAreasPile) {
    Table* table = MakeArea<Table>(2, 0);
    TruckDrop* truck = MakeArea<TruckDrop>(2, 0);
    // Two piles with different amounts, 3 and 2, so that money paid into the wrong pile would
    // show.
    CashGenrator* tablePile = Pile({}, "TablePile");
    CashGenrator* truckPile = Pile({}, "TruckPile");
    table->mycashGenerator = tablePile;
    truck->mycashGenerator = truckPile;
    Frame();
    table->AddItem(Product(3));
    truck->AddItem(Product(2));
    EXPECT_TRUE(tablePile->cashObjects.empty()) << "dropping pays nothing";
    table->RemoveItem();
    truck->RemoveItem();
    EXPECT_EQ(tablePile->cashObjects.size(), 3u);
    EXPECT_EQ(truckPile->cashObjects.size(), 2u);
}

TEST_F(DropAreaTest, ARackUnpacksWhatItShowsAndPacksWhatItSells) {
    Rack* rack = MakeArea<Rack>(2, 0);
    rack->mycashGenerator = Pile();
    Frame();
    GameObject* item = Product(2);
    auto* product = item->GetComponent<ProductScript>();
    product->packingType = ProductScript::PackingType::Packable;
    product->packedObject = GameObject::Create("Bag", item->transform());
    product->unpackedObject = GameObject::Create("Bottle", item->transform());
    // The item arrives packed; dropping swaps which of the two children is visible and taking
    // swaps them back.
    product->packedObject->SetActive(true);
    rack->AddItem(item);
    EXPECT_TRUE(product->unpackedObject->activeSelf());
    EXPECT_FALSE(product->packedObject->activeSelf());
    EXPECT_EQ(rack->RemoveItem(), item);
    EXPECT_TRUE(product->packedObject->activeSelf());
    EXPECT_FALSE(product->unpackedObject->activeSelf());
    EXPECT_EQ(rack->mycashGenerator->cashObjects.size(), 2u);
}

TEST_F(DropAreaTest, AnIceCreamRackPaysNothingWhenItsItemsAreTaken) {
    Rack* rack = MakeArea<Rack>(2, 0);
    rack->isIceCream = true;
    // The pile is attached and the item is worth three notes, so the pile staying empty comes from
    // isIceCream alone.
    rack->mycashGenerator = Pile();
    Frame();
    rack->AddItem(Product(3));
    EXPECT_NE(rack->RemoveItem(), nullptr);
    EXPECT_TRUE(rack->mycashGenerator->cashObjects.empty());
}

TEST_F(DropAreaTest, BookingStopsAtCapacityAndReleasingFreesTheSeat) {
    Table* table = MakeArea<Table>(1, 0);
    // Seats are counted apart from item slots: this table has one slot but two seats.
    table->customersCapacity = 2;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    // The third guest, c, finds both seats taken and is let in only after a has left.
    for (GameObject* guest : {a, b, c}) table->AddCustomers(guest);
    EXPECT_EQ(table->GetCurrentCustomerCount(), 2);
    EXPECT_TRUE(table->CheckCustomer(a));
    EXPECT_FALSE(table->CheckCustomer(c)) << "a customer beyond the seats is never booked";
    EXPECT_EQ(table->ReleaseCustomer(a), a);
    EXPECT_FALSE(table->CheckCustomer(a));
    table->AddCustomers(c);
    EXPECT_TRUE(table->CheckCustomer(c));
}

TEST_F(DropAreaTest, ActiveAreaLetsWhoeverStandsInsideEnterAgain) {
    Table* area = MakeArea<Table>(1, 0);
    auto* volume = area->gameObject()->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({4, 2, 4});
    GameObject* visitor = GameObject::Create("Visitor");
    visitor->AddComponent<engine::SphereCollider>();
    // A kinematic body is not pulled down by gravity, so the visitor stays inside the volume and
    // cannot leave it by falling.
    visitor->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* counter = visitor->AddComponent<EnterCounter>();
    Seconds(0.1f);
    EXPECT_EQ(counter->enters, 1);
    Seconds(0.1f);
    EXPECT_EQ(counter->enters, 1) << "staying is not entering";
    // The volume is enabled when the call returns; the second enter follows within the next 0.05 s
    // of stepping, although the visitor has not moved.
    area->ActiveArea();
    EXPECT_TRUE(volume->enabled());
    Seconds(0.05f);
    EXPECT_EQ(counter->enters, 2);
}

}  // namespace

TEST_F(DropAreaTest, AFullAreaThatGivesAnItemAwayLetsWhoeverStandsInsideEnterAgain) {
    Rack* area = MakeArea<Rack>(2, 0);
    auto* volume = area->gameObject()->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({4, 2, 4});
    GameObject* visitor = GameObject::Create("Visitor");
    visitor->AddComponent<engine::SphereCollider>();
    visitor->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* counter = visitor->AddComponent<EnterCounter>();
    Seconds(0.1f);
    area->AddItem(Product());
    area->AddItem(Product());
    ASSERT_TRUE(area->isFull());
    // Filling the area must not count as a new entry, otherwise the 2 expected after the first
    // take would prove nothing.
    ASSERT_EQ(counter->enters, 1);

    area->RemoveItem();  // room again: a carrier waiting with more to give is entered again
    Seconds(0.05f);
    EXPECT_EQ(counter->enters, 2);
    area->RemoveItem();  // it had room already: those inside just stay
    Seconds(0.05f);
    EXPECT_EQ(counter->enters, 2);
}
