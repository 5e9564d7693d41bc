// Tables: booking a batch, seating, the eating cycle (one item per seated customer at a time, five
// seconds each), the angry sign, and the change-over once a batch has eaten its quota.
#include <functional>

#include "game/selling/table.h"
#include "selling_fixture.h"

using engine::Vector3;

namespace {

// MakeTable hands back a table that each test activates itself, which leaves room to change the
// table or the customer prefab before the first batch is booked. The static helpers read the
// table's state anew on each call, so they follow a change of batch.
class TableTest : public game_test::SellingTest {
protected:
    Table* MakeTable(int seats) {
        Managers({0, 0, -12});
        customers->customerPrefab = {DineInTemplate("Diner")};
        std::vector<Vector3> offsets;
        // Seats lie 1.5 apart along x, starting at -1.5: three seats give -1.5, 0 and 1.5, two
        // give -1.5 and 0. All share z -1.2.
        for (int i = 0; i < seats; ++i) offsets.push_back({-1.5f + 1.5f * static_cast<float>(i), 0, -1.2f});
        Table* table = MakeArea<Table>({0, 0, 0}, ProductScript::Type::iceCream, 6, offsets, "Table");
        table->_AreaType = DropAreaType::table;
        table->customersCapacity = seats;
        table->abuseCanvas = engine::GameObject::Create("AngrySign", table->transform());
        table->abuseCanvas->SetActive(false);
        return table;
    }
    // Counts 60 frames to a second, so 20 seconds allow up to 1200 frames. The condition is tested
    // before each frame, so one that already holds costs no frame, and again at the end to give
    // the result. It can therefore run many times and must not change anything.
    static bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
        return done();
    }
    // A snapshot in booking order, so index i can be compared with standingPosition[i]. The plain
    // pointers do not follow a change-over; take a new list after a batch leaves.
    static std::vector<Customer*> Booked(Table* table) {
        std::vector<Customer*> booked;
        for (const auto& c : table->myCustomers) booked.push_back(c->GetComponent<Customer>());
        return booked;
    }
    static bool Seated(Customer* c) { return c->GetComponent<CustomerSeatingController>()->isSeated; }
    static bool AllSeated(Table* table) {
        // The count comes first because the loop alone would return true for a table with nobody
        // booked.
        if (table->GetCurrentCustomerCount() != table->customersCapacity) return false;
        for (Customer* c : Booked(table))
            if (!Seated(c)) return false;
        return true;
    }
    static int Eating(Table* table) {
        int eating = 0;
        for (Customer* c : Booked(table)) eating += c->Eating() ? 1 : 0;
        return eating;
    }
    // Seats every booked customer at once, as entering the table's volume would.
    static void SeatAll(Table* table) {
        // The loop walks the copy made by Booked, so it stays valid even if seating a customer
        // alters myCustomers.
        for (Customer* c : Booked(table)) table->SitCustomerToTable(c->gameObject());
    }
};

TEST_F(TableTest, ATableOfThreeBooksThreeAndRaisesTheQuotaByThirty) {
    Table* table = MakeTable(3);
    table->gameObject()->SetActive(true);
    // These counts are read before any frame runs, so booking and the quota of 30 must happen
    // during activation itself. The seat targets are looked at after one frame.
    EXPECT_EQ(table->GetCurrentCustomerCount(), 3);
    EXPECT_EQ(table->GetTableEatTarget(), 30);
    EXPECT_EQ(customers->customers.size(), 3u);
    Frame();
    std::vector<Customer*> booked = Booked(table);
    for (size_t i = 0; i < booked.size(); ++i) {
        auto* seat = booked[i]->GetComponent<CustomerSeatingController>();
        EXPECT_EQ(seat->myTarget.get(), table->standingPosition[i].get()) << "customer " << i << " gets seat " << i;
        EXPECT_EQ(seat->defaultPosition.get(), customers->instantiatedPosition.get());
        EXPECT_EQ(booked[i]->GetComponent<CustomerCollectingController>()->defaultPosition.get(),
                  customers->instantiatedPosition.get())
            << "the spawn point is the exit point";
    }
}

TEST_F(TableTest, BookedCustomersWalkToTheTableAndSitExactlyOnTheirSeats) {
    Table* table = MakeTable(3);
    table->gameObject()->SetActive(true);
    // Twenty seconds is an upper limit for the walk, not an expected duration. The assertion stops
    // the test here if somebody is missing, since the checks below compare each customer with a
    // seat.
    ASSERT_TRUE(StepUntil([&] { return AllSeated(table); }, 20));
    std::vector<Customer*> booked = Booked(table);
    for (size_t i = 0; i < booked.size(); ++i) {
        EXPECT_LT(Vector3::Distance(booked[i]->transform()->position(), table->standingPosition[i]->position()), 1e-4f);
        EXPECT_FALSE(booked[i]->Moving());
        EXPECT_FALSE(booked[i]->player->enabled());
        EXPECT_EQ(booked[i]->customerState, Customer::CustomerState::SitIdle);
    }
}

TEST_F(TableTest, EachSeatedCustomerEatsOneItemForFiveSecondsAndTheTablePaysForIt) {
    Table* table = MakeTable(3);
    table->gameObject()->SetActive(true);
    Frame();
    SeatAll(table);
    Stock(table, 6, 2);
    // 0.9 s and then 1.2 s after stocking enclose the one-second wait: no bite at the first
    // reading, three at the second. The quota then drops from 30 to 27, and three items at two
    // notes each give six notes.
    Seconds(0.9f);
    EXPECT_EQ(Eating(table), 0) << "the first bites wait a second after the food arrives";
    Seconds(0.3f);
    EXPECT_EQ(Eating(table), 3);
    EXPECT_EQ(table->GetTableEatTarget(), 27);
    EXPECT_EQ(table->mycashGenerator->cashObjects.size(), 6u) << "two notes per item eaten";
    // The size counts slots, not food: it is still 6 after three items were eaten. HasItem is what
    // tells whether food remains.
    EXPECT_EQ(table->items.size(), 6u);
    // This reaches 5.8 s after stocking. The bites began at about 1 s and last five, so they are
    // still running; one second later, at 6.8 s, the second three have been taken, which brings
    // the quota to 24 and empties the table.
    Seconds(4.6f);
    EXPECT_EQ(Eating(table), 3) << "still eating the first item";
    EXPECT_EQ(table->GetTableEatTarget(), 27);
    Seconds(1.0f);
    EXPECT_EQ(table->GetTableEatTarget(), 24) << "offered the next item on the next pass after five seconds";
    EXPECT_FALSE(table->HasItem());
}

TEST_F(TableTest, TheBatchLeavesAtItsQuotaAndTheNextOneIsBooked) {
    Table* table = MakeTable(3);
    table->gameObject()->SetActive(true);
    Frame();
    SeatAll(table);
    // Activation has already set the quota to 30, so the small one must be written afterwards. At
    // 3, a single bite by each of the three customers uses it up.
    table->SetTableEatTarget(3);
    // Refs are kept because these customers are destroyed later in the test. A Ref then reads
    // null, which is what the final wait looks for, while a plain pointer would dangle.
    std::vector<engine::Ref<Customer>> first;
    for (Customer* c : Booked(table)) first.emplace_back(c);
    // Five items for three bites leave two over, so HasItem can show that eating stopped during
    // the change-over.
    Stock(table, 5);
    Seconds(1.2f);
    EXPECT_EQ(table->GetTableEatTarget(), 0);
    EXPECT_TRUE(table->pauseWorking);
    Seconds(0.9f);
    EXPECT_EQ(table->GetCurrentCustomerCount(), 0) << "released a second after the quota";
    for (const auto& c : first) {
        EXPECT_TRUE(c->leftTable);
        EXPECT_TRUE(c->Moving());
        EXPECT_FALSE(Seated(c.get()));
    }
    EXPECT_EQ(table->items.size(), 6u);
    EXPECT_TRUE(table->HasItem()) << "nobody eats during the change-over";
    // Counted from stocking, the quota is reached at about 1 s, the batch is released at about 2 s
    // and the next is booked at about 5 s; this reading is at 5.2 s.
    Seconds(3.1f);
    EXPECT_EQ(table->GetCurrentCustomerCount(), 3) << "the next batch is booked three seconds later";
    EXPECT_EQ(table->GetTableEatTarget(), 30);
    EXPECT_TRUE(table->pauseWorking || table->eatingLoopRunning());
    ASSERT_TRUE(StepUntil([&] { return !first[0] && !first[1] && !first[2]; }, 20))
        << "the first batch walks back to the spawn point and is removed there";
    EXPECT_EQ(customers->customers.size(), 3u) << "no replacements for dine-in customers";
    Seconds(3.2f);
    EXPECT_FALSE(table->pauseWorking);
}

TEST_F(TableTest, AQuotaSpentTwiceInOnePassStartsOneChangeOver) {
    Table* table = MakeTable(3);
    table->gameObject()->SetActive(true);
    Frame();
    SeatAll(table);
    // With a quota of 1 and three diners, the first bite already brings it to 0. The other two
    // still eat in the same pass, and the quota has to stay at 0 instead of going to -2.
    table->SetTableEatTarget(1);
    Stock(table, 3);
    Seconds(1.2f);
    EXPECT_FALSE(table->HasItem()) << "the later customers of the pass still took an item";
    EXPECT_EQ(table->GetTableEatTarget(), 0);
    Seconds(5);
    EXPECT_EQ(table->GetCurrentCustomerCount(), 3);
    EXPECT_EQ(table->GetTableEatTarget(), 30) << "one new batch, not one per customer";
    // The long wait gives the old batch time to walk off and be removed. A second change-over
    // started by mistake would show up as a customer count other than three.
    Seconds(15);
    EXPECT_EQ(customers->customers.size(), 3u) << "only the one booked batch remains";
}

TEST_F(TableTest, TheAngrySignShowsWhileTheWholeBatchIsBookedSomeoneSitsAndThereIsNoFood) {
    Table* table = MakeTable(2);
    table->gameObject()->SetActive(true);
    Frame();
    engine::GameObject* sign = table->abuseCanvas.get();
    EXPECT_FALSE(sign->activeSelf()) << "booked but nobody seated: unchanged";
    // The sign is switched on by hand because a sign that is off looks the same whether the table
    // hid it or left it alone. Still on after a frame, it proves the table did not touch it.
    sign->SetActive(true);
    Frame();
    EXPECT_TRUE(sign->activeSelf()) << "booked but nobody seated: unchanged";
    sign->SetActive(false);

    table->SitCustomerToTable(Booked(table)[0]->gameObject());
    Frame();
    EXPECT_TRUE(sign->activeSelf()) << "one of the batch sits at an empty table";
    Stock(table, 2);
    Frame();
    EXPECT_FALSE(sign->activeSelf()) << "food hides it";
    Seconds(1.1f);
    EXPECT_EQ(Eating(table), 1) << "the first bite a second after the food arrived";

    // One of the two items was eaten above, so RemoveItem clears the last one. The first customer
    // still sits at a now empty table, which leaves the incomplete booking, one of two, as the
    // reason for the hidden sign.
    table->ReleaseCustomer(Booked(table)[1]->gameObject());
    table->RemoveItem();
    Frame();
    EXPECT_FALSE(sign->activeSelf()) << "not the whole batch booked";
}

TEST_F(TableTest, ADinerIsAngryWhenItsTableStaysEmptyLongAfterItSatDown) {
    struct Case {
        const char* table;
        bool food;
        bool angry;
    } cases[] = {{"food on the table", true, false}, {"the table empty", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        engine::Engine::Get().Reset();
        engine::PrefStore::DeleteAll();
        scene = game_test::LevelScene::Build();
        Table* table = MakeTable(2);
        // The feelings go onto the prefab before activation, because activation books the batch
        // and its customers are made from that prefab.
        AddFeelings(customers->customerPrefab[0].get());
        table->gameObject()->SetActive(true);
        Frame();
        SeatAll(table);
        if (c.food) Stock(table, 6);
        // The two readings lie half a second before and half a second after the limit. They are
        // derived from the constant, so they move with it when it is tuned.
        Seconds(Customer::kEmptyTableSeconds - 0.5f);
        for (Customer* diner : Booked(table)) EXPECT_TRUE(Feelings(diner).empty()) << "not yet";
        Seconds(1);
        for (Customer* diner : Booked(table))
            EXPECT_EQ(Feelings(diner), c.angry ? std::vector<std::string>{"emoji-angry"} : std::vector<std::string>{});
    }
}

}  // namespace

