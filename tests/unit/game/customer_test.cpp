// Pick-up customers end to end: spawned by a rack, walk to it, take their demand (the rack pays for
// each item), wait, walk home, are removed near their spawn point and replaced from the same list.
#include <functional>

#include "game/selling/rack.h"
#include "platform/anim/animator.h"
#include "selling_fixture.h"

using engine::Vector3;

namespace {

// Plays customers' visits frame by frame and checks what the customer, the rack and the customer
// manager hold afterwards. A test calls Managers() first, then fills the prefab lists, and only
// then spawns, either with GenerateCustomer or by activating a rack, which spawns two customers. A
// frame passes before LiveCustomers is read. Some tests let customers walk and take by themselves
// while StepUntil watches; others hand items straight to the stacking controller, so that no rack
// or walk is involved.
class CustomerTest : public game_test::SellingTest {
protected:
    // Steps frames until `done` holds (at most `seconds` of game time); true when it did.
    static bool StepUntil(const std::function<bool()>& done, float seconds) {
        // Twenty seconds give at most 1200 frames. The condition is tested before each frame and
        // once more on return, so that the last frame counts; it must therefore bear being called
        // repeatedly.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
        return done();
    }
    // Eight slots, ten units along x from the origin, where first-list customers spawn, so a
    // position tells walking from waiting at home. Activate it only after the prefab lists are
    // set, because activation spawns.
    Rack* MilkRack(ProductScript::Type type = ProductScript::Type::milkBottle) {
        return MakeArea<Rack>({10, 0, 0}, type, 8, {{0, 0, -1}}, "Rack");
    }
};

// A bound of 2 leaves 1 as the one possible demand. Twenty customers make a lucky pass unlikely:
// if 1 and 2 were equally likely, all would draw 1 about once in a million runs.
TEST_F(CustomerTest, AnAuthoredDemandOfTwoIsAlwaysOne) {
    Managers();
    customers->customerPrefab = {PickupTemplate("Buyer", ProductScript::Type::milkBottle, 2)};
    customers->GenerateCustomer(20, false);
    Frame();
    ASSERT_EQ(LiveCustomers().size(), 20u);
    for (Customer* c : LiveCustomers()) {
        EXPECT_EQ(c->requiredItems, 1);
        EXPECT_EQ(c->stackingController->stackLimit, 1);
    }
}

// With a bound of 4 the draw gives 1, 2 or 3. Sixty even draws miss one of them less than once in
// a billion runs, so checking that each value was seen holds in practice.
TEST_F(CustomerTest, DemandIsDrawnBelowTheAuthoredBound) {
    Managers();
    customers->customerPrefab = {PickupTemplate("Buyer", ProductScript::Type::milkBottle, 4)};
    customers->GenerateCustomer(60, false);
    Frame();
    std::vector<int> seen(4, 0);
    for (Customer* c : LiveCustomers()) {
        ASSERT_GE(c->requiredItems, 1);
        ASSERT_LE(c->requiredItems, 3);
        ++seen[static_cast<size_t>(c->requiredItems)];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

TEST_F(CustomerTest, ARackEnabledTwiceHasSpawnedFourCustomersAndIsListedOnce) {
    Managers();
    customers->customerPrefab = {PickupTemplate("Buyer", ProductScript::Type::milkBottle, 3)};
    Rack* rack = MilkRack();
    rack->gameObject()->SetActive(true);
    EXPECT_EQ(customers->customers.size(), 2u);
    rack->gameObject()->SetActive(false);
    rack->gameObject()->SetActive(true);
    EXPECT_EQ(customers->customers.size(), 4u);
    EXPECT_EQ(registry->dropableAreas.size(), 1u);
}

TEST_F(CustomerTest, ACustomerTakesItsDemandWaitsWalksHomeAndIsReplacedFromTheSameList) {
    struct Case {
        ProductScript::Type rackType;
        bool secondList;
    };
    // The rack's product type decides the list: milkBottle draws from customerPrefab and spawns at
    // instantiatedPosition, Bouquet from customerPrefab2 at instantiatedPosition2.
    for (const Case c : {Case{ProductScript::Type::milkBottle, false}, Case{ProductScript::Type::Bouquet, true}}) {
        SCOPED_TRACE(c.secondList ? "bouquet rack" : "milk rack");
        // Each case needs an empty scene and no stored preferences; customers left from the first
        // case would break the count of two below. The level scene is rebuilt before the managers.
        engine::Engine::Get().Reset();
        engine::PrefStore::DeleteAll();
        scene = game_test::LevelScene::Build();
        Managers();
        customers->customerPrefab = {PickupTemplate("FirstListBuyer", c.rackType, 3)};
        customers->customerPrefab2 = {PickupTemplate("SecondListBuyer", c.rackType, 3)};
        engine::Transform* home =
            c.secondList ? customers->instantiatedPosition2.get() : customers->instantiatedPosition.get();
        const std::string expectedName = c.secondList ? "SecondListBuyer(Clone)" : "FirstListBuyer(Clone)";

        Rack* rack = MilkRack(c.rackType);
        rack->gameObject()->SetActive(true);
        Frame();
        Stock(rack, 8, 3);
        ASSERT_EQ(LiveCustomers().size(), 2u);
        // A Ref turns false when its object is destroyed, which the wait for the walk home relies
        // on; a plain pointer would dangle there.
        engine::Ref<Customer> buyer = LiveCustomers().front();
        EXPECT_EQ(buyer->gameObject()->name(), expectedName);
        EXPECT_LT(Vector3::Distance(buyer->transform()->position(), home->position()), 0.01f);
        const int demand = buyer->requiredItems;
        const size_t paidBefore = rack->mycashGenerator->cashObjects.size();

        ASSERT_TRUE(StepUntil([&] { return buyer->StackCount() == demand; }, 20)) << "it reaches the rack and takes";
        auto* brain = buyer->GetComponent<CustomerCollectingController>();
        EXPECT_FALSE(brain->canGoBack);
        Seconds(0.55f);  // the last take's selling delay (0.1 s) and the wait of 0.5 s are not over yet
        EXPECT_FALSE(brain->canGoBack);
        Seconds(0.15f);
        EXPECT_TRUE(brain->canGoBack);
        EXPECT_EQ(buyer->StackCount(), demand) << "it takes no more than it wants";
        // At least, not exactly, because the second customer may buy from the same rack meanwhile.
        // A demand of 2 must add six notes or more.
        EXPECT_GE(rack->mycashGenerator->cashObjects.size(), paidBefore + 3u * static_cast<size_t>(demand))
            << "the rack pays three notes for each item taken";
        EXPECT_FALSE(buyer->icon->activeSelf()) << "the demand bubble goes once it is full";

        Vector3 lastSeen;
        ASSERT_TRUE(StepUntil(
            [&] {
                // The position is noted before each frame while the customer lives, since a
                // removed one has none to ask; the last note is from just before the removal.
                if (buyer) lastSeen = buyer->transform()->position();
                return !buyer;
            },
            20))
            << "it walks home and is removed";
        EXPECT_LT(Vector3::Distance(lastSeen, home->position()), CustomerManager::kPickupRemovalDistance);
        std::vector<Customer*> live = LiveCustomers();
        ASSERT_EQ(live.size(), 2u) << "one replacement for the one removed";
        bool replacementFromSameList = false;
        // The other original customer is live as well, so the newcomer is recognised by its name
        // and by standing within 0.5 of the spawn point.
        for (Customer* other : live)
            if (Vector3::Distance(other->transform()->position(), home->position()) < 0.5f &&
                other->gameObject()->name() == expectedName)
                replacementFromSameList = true;
        EXPECT_TRUE(replacementFromSameList);
    }
}

TEST_F(CustomerTest, AFullCustomerAtHomeIsRemovedInEitherPose) {
    for (bool carryingPose : {false, true}) {
        SCOPED_TRACE(carryingPose ? "carrying pose" : "plain pose");
        Managers();
        // With a bound of 2 the demand is 1, so the single item handed over below fills the
        // customer without a rack or a walk.
        engine::GameObject* buyer = PickupTemplate("Buyer", ProductScript::Type::milkBottle, 2);
        buyer->GetComponent<Customer>()->hasStack = carryingPose;
        customers->customerPrefab = {buyer};
        customers->GenerateCustomer(1, false);
        Frame();
        engine::Ref<Customer> customer = LiveCustomers().front();
        customer->stackingController->AddProduct(Item(ProductScript::Type::milkBottle, 1)->GetComponent<ProductScript>());
        Frames(3);
        EXPECT_FALSE(customer) << "full and standing at its spawn point";
        EXPECT_EQ(LiveCustomers().size(), 1u);
        // Customers and both managers go before the next pose builds its own; the frame lets the
        // destroyed objects disappear first.
        for (Customer* c : LiveCustomers()) engine::Destroy(c->gameObject());
        engine::Destroy(customers->gameObject());
        engine::Destroy(registry->gameObject());
        Frame();
    }
}

TEST_F(CustomerTest, ACustomerWithNoRackOfItsTypeWaitsWhereItStands) {
    Managers();
    customers->customerPrefab = {PickupTemplate("Buyer", ProductScript::Type::honey, 3)};
    Rack* rack = MilkRack();
    rack->gameObject()->SetActive(true);
    Frame();
    Stock(rack, 4);
    Seconds(3);
    for (Customer* c : LiveCustomers()) {
        EXPECT_LT(c->transform()->position().magnitude(), 0.01f);
        EXPECT_EQ(c->StackCount(), 0);
    }
    // items has one entry per slot, filled or empty, so it stays at 8 with four slots stocked.
    EXPECT_EQ(rack->items.size(), 8u);
    EXPECT_TRUE(rack->HasItem());
}

TEST_F(CustomerTest, TheRemainingDemandIsShownAfterEachTake) {
    Managers();
    engine::GameObject* buyer = PickupTemplate("Buyer", ProductScript::Type::milkBottle, 4);
    auto* label = engine::GameObject::Create("Wanted", buyer->transform())->AddComponent<engine::RichTextLabel>();
    buyer->GetComponent<Customer>()->requiredText = label;
    customers->customerPrefab = {buyer};
    Rack* rack = MilkRack();
    rack->gameObject()->SetActive(true);
    Frame();
    Stock(rack, 8);
    Customer* first = LiveCustomers().front();
    const int demand = first->requiredItems;
    EXPECT_EQ(first->requiredText->text, std::to_string(demand));
    // A demand of 3 shows 3, then 2, 1 and 0. Each exact count is awaited, so two takes within one
    // frame would be missed and the wait would time out.
    for (int taken = 1; taken <= demand; ++taken) {
        ASSERT_TRUE(StepUntil([&] { return first->StackCount() == taken; }, 20));
        EXPECT_EQ(first->requiredText->text, std::to_string(demand - taken));
    }
}

TEST_F(CustomerTest, FromTheSecondItemOnTheCustomerTakesTheCarryingPose) {
    Managers();
    engine::GameObject* buyer = PickupTemplate("Buyer", ProductScript::Type::milkBottle, 4);
    buyer->AddComponent<engine::Animator>();
    buyer->GetComponent<Customer>()->animatorController = buyer->AddComponent<AnimatorController>();
    customers->customerPrefab = {buyer};
    customers->GenerateCustomer(1, false);
    Frame();
    Customer* customer = LiveCustomers().front();
    StackingController* stack = customer->stackingController.get();
    stack->AddProduct(Item(ProductScript::Type::milkBottle, 1)->GetComponent<ProductScript>());
    customer->CheckProduct();
    EXPECT_FALSE(customer->animatorController->GetCarryStillState());
    stack->AddProduct(Item(ProductScript::Type::milkBottle, 1)->GetComponent<ProductScript>());
    customer->CheckProduct();
    EXPECT_EQ(customer->customerState, Customer::CustomerState::idleStacking);
    EXPECT_TRUE(customer->animatorController->GetCarryStillState());
}

TEST_F(CustomerTest, APickUpCustomerIsSadAfterALongWaitAtAnEmptyRackAndHappyOnceItHasEverything) {
    Managers();
    engine::GameObject* buyer = PickupTemplate("Buyer", ProductScript::Type::milkBottle, 3);
    AddFeelings(buyer);
    customers->customerPrefab = {buyer};
    Rack* rack = MilkRack();
    rack->gameObject()->SetActive(true);
    Frame();
    Customer* first = LiveCustomers().front();
    // Idle alone could also match a customer still at its spawn point; x beyond 5 means it is past
    // halfway to the rack at 10.
    ASSERT_TRUE(StepUntil([&] { return first->transform()->position().x > 5 && first->customerState == Customer::CustomerState::idle; }, 20))
        << "it walks to the empty rack and stands there";
    // The long wait runs from arrival: one second short of it shows nothing, and the next 1.5 s
    // end half a second past it.
    Seconds(Customer::kLongWaitSeconds - 1);
    EXPECT_TRUE(Feelings(first).empty()) << "a short wait shows nothing";
    Seconds(1.5f);
    EXPECT_EQ(Feelings(first), std::vector<std::string>{"emoji-sad"});
    // Another full wait brings the total to twice the limit plus 0.5 s, enough for a second sad
    // face if it were repeated.
    Seconds(Customer::kLongWaitSeconds);
    EXPECT_EQ(Feelings(first), std::vector<std::string>{"emoji-sad"}) << "once per wait";

    Stock(rack, 8);
    const int demand = first->requiredItems;
    ASSERT_TRUE(StepUntil([&] { return first->StackCount() == demand; }, 20));
    EXPECT_EQ(Feelings(first), (std::vector<std::string>{"emoji-sad", "emoji-happy"})) << "it got everything";
}

}  // namespace
