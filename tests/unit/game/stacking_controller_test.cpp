// The carry stacks: limits and the boost, pickups by touch, the pulls from trays at a fixed rhythm,
// deliveries into drop areas, customers at racks, and the stack-full label.
#include "game/carry/stacking_controller.h"

#include <functional>

#include "carry_scene.h"
#include "game/production/i_collectable.h"
#include "game/selling/cash.h"
#include "game/selling/cash_genrator.h"
#include "platform/core/engine.h"
#include "platform/camera/camera.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"

using engine::GameObject;
using engine::Vector3;
using game_test::Carrier;
using game_test::TestDropArea;
using PlayerType = Farmer::PlayerType;
using Type = ProductScript::Type;

namespace {

// A customer's or worker's brain that records what the stack controller tells it.
class TestBrain final : public engine::Component, public ICollectable {
public:
    // Both flags start opposite to what a released customer shows (canGoBack true, picked false),
    // so a check on them proves that the controller really called the brain.
    bool canGoBack = false;
    bool picked = true;
    // Counts only the calls that pass false, so a release can be told from a call that sets the
    // flag.
    int pickedReleases = 0;

    engine::Vector3 GetAvailableArea() override { return {}; }
    engine::Transform* GetAvailableAreaa() override { return nullptr; }
    void ChangePickedCondition(bool value) override {
        picked = value;
        if (!value) ++pickedReleases;
    }
    void ChangeSeatedCondition(bool) override {}
    bool GetSeatedCondition() override { return false; }
    int GetMyType() override { return 0; }
    void SetTable(IDropArea*) override {}
    void SetReachTarget(engine::Transform*) override {}
    void SitToTable() override {}
    void LeaveTheTable() override {}
    void SetCanGoBack(bool value) override { canGoBack = value; }

    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

// Each test begins with one farmer whose first frame has already run. Trigger handlers are called
// directly with a collider, and time moves only when a test asks for it through Frame, Seconds or
// the engine's Step.
class StackingControllerTest : public game_test::CarryTest {
protected:
    void SetUp() override {
        CarryTest::SetUp();
        farmer = MakeFarmer();
        Frame();  // starts: the limit comes from the catalogue
    }

    // Raises the enter event alone, inside the call, so counts can be checked before any frame
    // passes. The jump to the stack still needs time afterwards.
    void Touch(const Carrier& c, const engine::Component* item) { c.stack->OnTriggerEnter(ColliderOf(item)); }

    Carrier farmer;
};

TEST_F(StackingControllerTest, EachStackHoldsTheLimitTimesTheBoostAndTheHudCountsAgainstIt) {
    // The expected limit is the base of 10 times the boost: 10 x 1 = 10 without it and 10 x 2 = 20
    // with it.
    struct Case {
        bool boosted;  // the farmer's capacity boost runs
        int expected;
        const char* hud;
    };
    for (const Case& c : {Case{false, 10, "10/10"}, Case{true, 20, "20/20"}}) {
        // Each case gets a new farmer, which takes over as the player's stack controller in place
        // of the fixture's; the check below confirms it.
        Carrier carrier = MakeFarmer();
        Frame();
        EXPECT_EQ(player->GetStackController(), carrier.stack);
        if (c.boosted) player->AddCapacity();
        std::vector<ProductScript*> bundles;
        // 25 bundles and 25 bottles exceed even the boosted limit of 20, so both stacks must
        // refuse some. Each stack has the full limit for itself; they don't share it.
        for (int i = 0; i < 25; ++i) {
            bundles.push_back(ReadyBundle());
            Touch(carrier, bundles.back());
            Touch(carrier, MakeItem(Type::milkBottle));
        }
        Frame();
        EXPECT_EQ(carrier.stack->GetStackLimit(), c.expected);
        EXPECT_EQ(carrier.bundles(), c.expected);
        EXPECT_EQ(carrier.products(), c.expected);
        EXPECT_EQ(scene.ui->grassCount->text, c.hud);
        EXPECT_EQ(scene.ui->milkBottleCount->text, c.hud);
        // A bundle beyond the limit stays on the ground, still pickable.
        EXPECT_EQ(bundles.back()->transform()->parent(), nullptr);
        EXPECT_EQ(bundles.back()->gameObject()->tag(), "bundle");
        // The limit falls back to 10 at once, even though a boosted carrier still holds 20 of each
        // kind. The reset also keeps the boost out of a later case.
        player->ResetCapacity();
        EXPECT_EQ(carrier.stack->GetStackLimit(), 10);
        engine::Destroy(carrier.object);
        Frame();
    }
}

TEST_F(StackingControllerTest, HudShowsCountsAgainstTheBoostedLimitAsTheyGrow) {
    // Sets the factor directly instead of starting the boost: 10 x 2 gives the 20 that both labels
    // show, also for the bundle stack that holds nothing.
    farmer.stack->stackMultipleFactor = 2;
    for (int i = 0; i < 3; ++i) Touch(farmer, MakeItem(Type::milkBottle));
    Frame();
    EXPECT_EQ(scene.ui->milkBottleCount->text, "3/20");
    EXPECT_EQ(scene.ui->grassCount->text, "0/20");
}

TEST_F(StackingControllerTest, BundlesStackUpByTheirOffsetAndLandInTheLandedList) {
    ProductScript* first = ReadyBundle();
    ProductScript* second = ReadyBundle();
    Touch(farmer, first);
    Touch(farmer, second);
    EXPECT_EQ(first->gameObject()->tag(), "Untagged");  // no other carrier takes it now
    EXPECT_EQ(farmer.stack->playerState, StackingController::PLAYERSTATE::Nothing);
    // The jumps need time: only after landing are the local positions final and the items in the
    // landed list.
    Seconds(0.6f);
    // A bundle raises the slot by 0.3 before taking it, so the first lies at 0.3 and the second at
    // 0.6. Products do it the other way round, as the next test shows.
    EXPECT_NEAR(first->transform()->localPosition().y, 0.3f, 1e-4f);
    EXPECT_NEAR(second->transform()->localPosition().y, 0.6f, 1e-4f);
    EXPECT_EQ(farmer.stack->grassAnimate->Stack.size(), 2u);
    EXPECT_FALSE(ColliderOf(first)->enabled());
    // Two bundles still give index 0, so the value is neither a count nor the top position. On an
    // empty stack it is -1, which the feeding test checks.
    EXPECT_EQ(farmer.stack->GetGrassIndex(), 0);
}

TEST_F(StackingControllerTest, ProductsTakeTheSlotBeforeRaisingIt) {
    ProductScript* first = MakeItem(Type::milkBottle);
    ProductScript* second = MakeItem(Type::milkBottle);
    Touch(farmer, first);
    Touch(farmer, second);
    Seconds(0.6f);
    // The first bottle takes the slot at 0, the second the one at 0.3, and the slot then waits at
    // 0.6 for a third.
    EXPECT_NEAR(first->transform()->localPosition().y, 0, 1e-4f);
    EXPECT_NEAR(second->transform()->localPosition().y, 0.3f, 1e-4f);
    EXPECT_NEAR(farmer.stack->productStackInitLocation.y, 0.6f, 1e-4f);
    EXPECT_EQ(farmer.stack->productAnimate->Stack.size(), 2u);
}

TEST_F(StackingControllerTest, ProductsTouchedWhileTheFarmerHoldsTheCutterStayForEveryCarrier) {
    // The flag sits on the player, yet it blocks product pickup for workers and customers as well,
    // not just for the carrier that is the farmer.
    player->cutterInHand = true;
    for (PlayerType type : {PlayerType::Player, PlayerType::BottleProvider, PlayerType::IceCreamProvider,
                            PlayerType::GrassPicker, PlayerType::PickupCustomer, PlayerType::DineInCustomer}) {
        Carrier carrier = MakeCarrier("Carrier", type, type != PlayerType::Player);
        Frame();
        ProductScript* milk = MakeItem(Type::milkBottle);
        Touch(carrier, milk);
        EXPECT_EQ(carrier.products(), 0) << engine::EnumToName(type);
        EXPECT_EQ(milk->transform()->parent(), nullptr);
        // A refused bottle must keep its collider enabled, since a pickup switches it off and
        // nobody could touch the bottle again.
        EXPECT_TRUE(ColliderOf(milk)->enabled());
    }
    player->cutterInHand = false;
    // The same touch works once the flag is cleared, which shows that the refusals above came from
    // the cutter and not from the setup.
    ProductScript* milk = MakeItem(Type::milkBottle);
    Touch(farmer, milk);
    EXPECT_EQ(farmer.products(), 1);
    EXPECT_FALSE(ColliderOf(milk)->enabled());
}

TEST_F(StackingControllerTest, OnlyTheFarmerAndBundleWorkersPickBundlesByTouch) {
    struct Case {
        PlayerType type;
        bool picks;
    };
    // Every carrier touches one ready bundle, so the count ends at 1 for the grass picker and
    // stays 0 for the other two.
    for (const Case& c : {Case{PlayerType::GrassPicker, true}, Case{PlayerType::BottleProvider, false},
                          Case{PlayerType::PickupCustomer, false}}) {
        Carrier carrier = MakeCarrier("Worker", c.type, true);
        Frame();
        Touch(carrier, ReadyBundle());
        EXPECT_EQ(carrier.bundles(), c.picks ? 1 : 0) << engine::EnumToName(c.type);
    }
}

// ---------------------------------------------------------------- delivery

TEST_F(StackingControllerTest, DeliversTheAreasTypeTopDownAndLeavesOtherItemsInPlace) {
    // The ice cream goes on last and lies on top, so the delivery has to pass over it to reach the
    // two bottles beneath.
    Carry(farmer, {Type::milkBottle, Type::milkBottle, Type::iceCream});
    ProductScript* iceCream = farmer.stack->productStack.back().get();
    TestDropArea* rack = MakeArea(Type::milkBottle, 5);
    farmer.stack->OnTriggerEnter(ColliderOf(rack));
    EXPECT_EQ(farmer.stack->playerState, StackingController::PLAYERSTATE::Selling);
    Seconds(1);

    EXPECT_EQ(rack->count(), 2);
    ASSERT_EQ(farmer.products(), 1);
    EXPECT_EQ(farmer.stack->productStack[0].get(), iceCream);
    EXPECT_EQ(iceCream->transform()->parent(), farmer.stack->productstackParent.get());
    // With two of three items gone, the next free slot drops to 0.3, one step above the remaining
    // item. Were it left higher, the next pickup would float over a gap.
    EXPECT_NEAR(farmer.stack->productStackInitLocation.y, 0.3f, 1e-4f);
    EXPECT_EQ(farmer.stack->productAnimate->Stack.size(), 1u);
    for (int i = 0; i < 2; ++i) {
        // Delivered items become children of the area, fill its slots in index order and end with
        // the area's item scale and no rotation of their own, so nothing of the carrier's
        // transform remains.
        engine::Transform* item = rack->items[static_cast<size_t>(i)]->transform();
        EXPECT_EQ(item->parent(), rack->transform());
        Vector3 slot = rack->slots[static_cast<size_t>(i)]->localPosition();
        EXPECT_NEAR((item->localPosition() - slot).magnitude(), 0, 1e-3f);
        EXPECT_NEAR((item->localScale() - rack->itemScale).magnitude(), 0, 1e-4f);
        EXPECT_NEAR(engine::Quaternion::Angle(item->localRotation(), engine::Quaternion::identity()), 0, 1e-3f);
    }
    EXPECT_GE(rack->activeAreaCalls, 1);
    // The controller lets go of the area once the delivery ends, without waiting for the farmer to
    // step out of it.
    EXPECT_EQ(farmer.stack->currentDropArea.get(), nullptr);
}

TEST_F(StackingControllerTest, EnteringTheSameAreaTwiceStartsOneDelivery) {
    // At this delay the items leave at 0 and 0.5 s. The checks at 0.3 and 0.6 s therefore see one
    // and then two; a second routine started by the repeated enter would have put down an extra
    // item.
    farmer.stack->sellingDelay = 0.5f;
    Carry(farmer, {Type::milkBottle, Type::milkBottle, Type::milkBottle});
    TestDropArea* rack = MakeArea(Type::milkBottle, 5);
    farmer.stack->OnTriggerEnter(ColliderOf(rack));
    EXPECT_EQ(rack->count(), 1);  // the first item goes at once
    farmer.stack->OnTriggerEnter(ColliderOf(rack));
    EXPECT_EQ(rack->count(), 1);
    Seconds(0.3f);
    EXPECT_EQ(rack->count(), 1);
    Seconds(0.3f);
    EXPECT_EQ(rack->count(), 2);
}

TEST_F(StackingControllerTest, LeavingTheAreaStopsTheDeliveryAtItsNextStep) {
    farmer.stack->sellingDelay = 0.5f;
    Carry(farmer, {Type::milkBottle, Type::milkBottle, Type::milkBottle});
    TestDropArea* rack = MakeArea(Type::milkBottle, 5);
    farmer.stack->OnTriggerEnter(ColliderOf(rack));
    // Leaving only raises a flag, which the routine reads when it next wakes. The first item went
    // during the enter call and stays on the rack.
    farmer.stack->OnTriggerExit(ColliderOf(rack));
    EXPECT_TRUE(farmer.stack->stopCoroutines);
    EXPECT_EQ(farmer.stack->currentDropArea.get(), nullptr);
    // Three items at 0.5 s apart would all be delivered by 1 s, so 1.5 s is long enough to reveal
    // a delivery that went on.
    Seconds(1.5f);
    EXPECT_EQ(rack->count(), 1);
    EXPECT_EQ(farmer.products(), 2);
}

TEST_F(StackingControllerTest, AFullAreaEndsTheDelivery) {
    Carry(farmer, {Type::milkBottle, Type::milkBottle, Type::milkBottle});
    // Three bottles meet two slots: two are delivered and the third stays on the carrier, although
    // the area takes its type.
    TestDropArea* rack = MakeArea(Type::milkBottle, 2);
    farmer.stack->OnTriggerEnter(ColliderOf(rack));
    Seconds(1);
    EXPECT_EQ(rack->count(), 2);
    EXPECT_EQ(farmer.products(), 1);
}

TEST_F(StackingControllerTest, OnlyAPassThatSetSomethingDownEntersEveryoneInsideAgain) {
    // Entering again on every physics step while the farmer stays would leave the customers inside
    // only fresh entries, never the stay they take on.
    struct Case {
        // Names the case in the failure message, since all the cases run through the same checks.
        const char* what;
        bool egg;
        int bottles;
        int slots;
        int alreadyOnIt;
        int reentries;
    };
    // The full area has two slots and two items, so the bottle carried there can't be set down and
    // no re-entry follows. With three slots and none taken the same bottle is delivered, and
    // everyone inside is entered again exactly once for that pass.
    const Case cases[] = {
        {"empty-handed", false, 0, 3, 0, 0},
        {"nothing the area takes", true, 0, 3, 0, 0},
        {"a full area", false, 1, 2, 2, 0},
        {"a delivery", false, 1, 3, 0, 1},
    };
    for (const Case& c : cases) {
        if (c.egg) Carry(farmer, {Type::egg});
        for (int i = 0; i < c.bottles; ++i) Carry(farmer, {Type::milkBottle});
        TestDropArea* rack = MakeArea(Type::milkBottle, c.slots);
        // Stocks the rack directly, without a carrier, so this step starts no delivery pass of its
        // own.
        for (int i = 0; i < c.alreadyOnIt; ++i) rack->AddItem(MakeItem(Type::milkBottle)->gameObject());
        farmer.stack->OnTriggerEnter(ColliderOf(rack));
        Seconds(0.5f);
        EXPECT_EQ(rack->activeAreaCalls, c.reentries) << c.what;
        // Passes that deliver nothing must release the area as well, not just the successful one.
        EXPECT_EQ(farmer.stack->currentDropArea.get(), nullptr) << c.what;
        farmer.stack->OnTriggerExit(ColliderOf(rack));
        // Items left from a case are destroyed while the list still reaches them, and only then is
        // the list cleared, so the next case starts with empty hands.
        for (const auto& item : farmer.stack->productStack) engine::Destroy(item->gameObject());
        farmer.stack->productStack.clear();
        engine::Destroy(rack->gameObject());
        Frame();
    }
}

TEST_F(StackingControllerTest, AnAreaThatPaysAtOnceFillsTheMainCashPileWithEachItemsNotes) {
    GameObject* pile = GameObject::Create("MainPile");
    auto* cash = pile->AddComponent<CashGenrator>();
    cash->cashPrefab = engine::Engine::Get().CreateObject("Note", nullptr, engine::SceneMembership::Template);
    cash->cashPrefab->AddComponent<Cash>();
    // The delivery finds the pile through the economy, so it has to be set before the farmer
    // enters the area.
    scene.economy->mainCashGenerator = cash;
    Carry(farmer, {Type::milkBottle, Type::milkBottle});
    farmer.stack->productStack[0]->SetLevelNo(2);  // 3 notes
    farmer.stack->productStack[1]->SetLevelNo(1);  // 2 notes
    TestDropArea* truck = MakeArea(Type::milkBottle, 5);
    truck->paysAtOnce = true;
    farmer.stack->OnTriggerEnter(ColliderOf(truck));
    Seconds(0.5f);
    EXPECT_EQ(truck->count(), 2);
    // The pile grows by each item's own notes, not by one per item: 3 for the level 2 bottle and 2
    // for the level 1 bottle make 5.
    EXPECT_EQ(cash->cashObjects.size(), 5u);
}

TEST_F(StackingControllerTest, TheStartCashVolumeCollectsTheStartPileForTheFarmerOnlyAndPaysEachNoteOnce) {
    auto* pile = GameObject::Create("StartCash")->AddComponent<CashGenrator>();
    pile->cashPrefab = engine::Engine::Get().CreateObject("Note", nullptr, engine::SceneMembership::Template);
    pile->cashPrefab->AddComponent<Cash>();
    scene.economy->startCashGenerator = pile;
    pile->GenerateCash(4);
    GameObject* volume = GameObject::Create("StartCashVolume");
    // The controller is given a plain trigger volume here, so the tag is what marks it as the
    // start cash.
    volume->SetTag("StartCashCollect");
    volume->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);

    Carrier worker = MakeCarrier("Worker", PlayerType::BottleProvider, true);
    worker.stack->OnTriggerEnter(ColliderOf(volume->transform()));
    EXPECT_EQ(pile->cashObjects.size(), 4u) << "a worker takes no start cash";

    farmer.stack->OnTriggerEnter(ColliderOf(volume->transform()));
    // The pile is emptied within the enter call itself, which is what leaves nothing for the next
    // two collections to pay.
    EXPECT_TRUE(pile->cashObjects.empty());
    // Three collections hit the same pile with no frame between them. The total below must still
    // be four notes' worth; paying any note twice would raise it.
    farmer.stack->OnTriggerEnter(ColliderOf(volume->transform()));
    pile->CashCollect();  // the pile's own volume, on the same step
    Seconds(2);
    EXPECT_EQ(scene.economy->GetMainCash(), 4 * scene.economy->baseCashAmount);
}

// Over a tall stack the pickup text ("15$") sat inside the carried bundles and over "MAX".
TEST_F(StackingControllerTest, ThePickupTextFloatsAboveTheTallerStackAndBackOverHisHeadWithout) {
    GameObject* text = GameObject::Create("CashText", farmer.object->transform());
    text->transform()->SetLocalPosition({0, 2.4f, 0});
    player->cashText = text->AddComponent<engine::RichTextLabel>();
    // The height of the text as authored, 2.4 above the farmer's origin. It is the value the text
    // must return to when the stack no longer reaches it.
    const float head = farmer.object->transform()->position().y + 2.4f;
    player->SetCash("5");
    EXPECT_NEAR(text->transform()->position().y, head, 1e-4f) << "a short stack leaves it where it is authored";

    for (int i = 0; i < 10; ++i) Carry(farmer, {Type::grass});
    Carry(farmer, {Type::milkBottle});
    // The next bundle slot is kept local to the stack's parent, so it is converted to world space
    // before it is compared with the text's height.
    const float bundlesTop = farmer.stack->grassStackParent->TransformPoint(farmer.stack->grassStackInitLocation).y;
    // Guards the setup: if the bundles didn't reach high enough, the text would stay at head
    // height and the next check would say nothing about raising it.
    ASSERT_GT(bundlesTop + 1, head);
    player->SetCash("15");
    EXPECT_NEAR(text->transform()->position().y, bundlesTop + 1, 1e-4f);

    // Empties the bundle stack by hand, which takes both the list and the slot position. The
    // bottle is still carried, but a stack that short doesn't lift the text.
    farmer.stack->grassStack.clear();
    farmer.stack->grassStackInitLocation = {};
    player->SetCash("20");
    EXPECT_NEAR(text->transform()->position().y, head, 1e-4f);
}

TEST_F(StackingControllerTest, ABundleThatBecomesPickableUnderHisFeetIsTakenOnTheStayWhileThereIsRoom) {
    ProductScript* bundle = MakeItem(Type::grass);  // "Untagged": just thrown
    // The enter comes while the bundle isn't pickable, and it won't come again as long as he
    // stands there. The stay has to pick the bundle up once the tag changes.
    farmer.stack->OnTriggerEnter(ColliderOf(bundle));
    EXPECT_EQ(farmer.bundles(), 0);
    bundle->gameObject()->SetTag("bundle");
    farmer.stack->OnTriggerStay(ColliderOf(bundle));
    EXPECT_EQ(farmer.bundles(), 1);

    // One bundle is already held, so a limit of 1 makes the stack exactly full.
    farmer.stack->stackLimit = 1;  // full: a stay leaves the next one where it lies
    ProductScript* next = ReadyBundle();
    farmer.stack->OnTriggerStay(ColliderOf(next));
    EXPECT_EQ(farmer.bundles(), 1);
    // The refused bundle keeps its tag, so it can still be picked up later.
    EXPECT_TRUE(next->gameObject()->CompareTag("bundle"));
}

TEST_F(StackingControllerTest, FlowerAreasTakeFromTheBundleStack) {
    // The grass lies between the two flowers, so removing both means taking one from above it and
    // one from below. The grass then settles as the only bundle, with the next slot at 0.3.
    Carry(farmer, {Type::flower, Type::grass, Type::flower});
    TestDropArea* drop = MakeArea(Type::flower, 5);
    farmer.stack->OnTriggerEnter(ColliderOf(drop));
    Seconds(1);
    EXPECT_EQ(drop->count(), 2);
    ASSERT_EQ(farmer.bundles(), 1);
    EXPECT_EQ(farmer.stack->grassStack[0]->type, Type::grass);
    EXPECT_NEAR(farmer.stack->grassStackInitLocation.y, 0.3f, 1e-4f);
    EXPECT_EQ(farmer.stack->grassAnimate->Stack.size(), 1u);
}

TEST_F(StackingControllerTest, FactoryInputsTakeItemsToTheirEntryPoint) {
    Carry(farmer, {Type::milkBottle});
    TestDropArea* input = MakeArea(Type::milkBottle, 3);
    // The kind decides where an item goes: for a factory input it is the entry point, not a slot
    // of the area.
    input->kind = DropAreaType::Factory;
    engine::Transform* entry = GameObject::Create("Entry", input->transform())->transform();
    // The entry is a child of the input, so its local position can be compared directly with that
    // of an item parented to the input.
    entry->SetLocalPosition({0, 2, 4});
    input->entry = entry;
    farmer.stack->OnTriggerEnter(ColliderOf(input));
    Seconds(1);
    ASSERT_EQ(input->count(), 1);
    EXPECT_NEAR((input->items[0]->transform()->localPosition() - Vector3{0, 2, 4}).magnitude(), 0, 1e-3f);
}

TEST_F(StackingControllerTest, TablesSeatBookedDinersAndTakeTheFarmersDeliveriesOnly) {
    TestDropArea* table = MakeArea(Type::iceCream, 4);
    table->kind = DropAreaType::table;

    Carrier diner = MakeCarrier("Diner", PlayerType::DineInCustomer, true);
    Carrier stranger = MakeCarrier("Stranger", PlayerType::DineInCustomer, true);
    // Only the first diner is booked. Both then enter the same table, and the seated list must
    // hold that one alone.
    table->AddCustomers(diner.object);
    diner.stack->OnTriggerEnter(ColliderOf(table));
    stranger.stack->OnTriggerEnter(ColliderOf(table));
    ASSERT_EQ(table->seated.size(), 1u);
    EXPECT_EQ(table->seated[0].get(), diner.object);

    // The worker brings the type the table takes and there is room for four, so the refusal can
    // only be due to who carries it. The farmer's identical delivery afterwards goes through.
    Carrier worker = MakeCarrier("Worker", PlayerType::BottleProvider, true);
    Frame();
    Carry(worker, {Type::iceCream});
    worker.stack->OnTriggerEnter(ColliderOf(table));
    Seconds(0.5f);
    EXPECT_EQ(table->count(), 0);

    Carry(farmer, {Type::iceCream});
    farmer.stack->OnTriggerEnter(ColliderOf(table));
    Seconds(0.5f);
    EXPECT_EQ(table->count(), 1);
}

TEST_F(StackingControllerTest, PickupCustomersNeverDeliver) {
    Carrier customer = MakeCarrier("Customer", PlayerType::PickupCustomer, true);
    Frame();
    // The bottle matches the rack and three slots are free, so the carrier's type alone keeps it
    // from being delivered.
    Carry(customer, {Type::milkBottle});
    TestDropArea* rack = MakeArea(Type::milkBottle, 3);
    customer.stack->OnTriggerEnter(ColliderOf(rack));
    Seconds(0.5f);
    EXPECT_EQ(rack->count(), 0);
    EXPECT_EQ(customer.products(), 1);
}

// ---------------------------------------------------------------- customers at racks

TEST_F(StackingControllerTest, APickupCustomerTakesWhatItWantsThenIsFreeToLeave) {
    struct Case {
        int onRack;
        int wants;
        int takes;
    };
    // Three on the rack with a wish for two gives 2. One on the rack with a wish for three gives
    // 1, and the customer is released all the same without its full wish. An empty rack gives 0
    // and no release.
    for (const Case& c : {Case{3, 2, 2}, Case{1, 3, 1}, Case{0, 2, 0}}) {
        Carrier customer = MakeCarrier("Customer", PlayerType::PickupCustomer, true);
        auto* brain = customer.object->AddComponent<TestBrain>();
        // For a customer the stack limit is the number of items it wants. It is set before the
        // first frame, and the later check shows that starting up didn't replace it.
        customer.stack->stackLimit = c.wants;
        int actions = 0;
        // The callback must fire once per item taken, so the counter is compared with the same
        // number as the stack.
        customer.stack->AddProductAction = [&actions] { ++actions; };
        Frame();
        TestDropArea* rack = MakeArea(Type::milkBottle, 5);
        for (int i = 0; i < c.onRack; ++i) rack->AddItem(MakeItem(Type::milkBottle)->gameObject());

        customer.stack->OnTriggerStay(ColliderOf(rack));
        customer.stack->OnTriggerStay(ColliderOf(rack));  // one pickup routine at a time
        // The wait grows by 0.1 s per item plus 0.4 s. For two items the brain must still be held
        // at 0.6 s and be free 0.2 s later, at 0.8 s, so the release comes some time after the
        // last item.
        Seconds(0.1f * static_cast<float>(c.takes) + 0.4f);
        EXPECT_FALSE(brain->canGoBack) << c.onRack << " on the rack";
        Seconds(0.2f);
        EXPECT_EQ(customer.products(), c.takes);
        EXPECT_EQ(actions, c.takes);
        EXPECT_EQ(customer.stack->GetStackLimit(), c.wants);  // no upgrade changes a customer's wish
        if (c.onRack == 0) {
            // An empty rack starts nothing: the customer waits for stock.
            EXPECT_FALSE(brain->canGoBack);
        } else {
            EXPECT_TRUE(brain->canGoBack);
            EXPECT_FALSE(brain->picked);
        }
        engine::Destroy(customer.object);
        engine::Destroy(rack->gameObject());
        Frame();
    }
}

TEST_F(StackingControllerTest, AWorkerIsReleasedWhenTheAreaFillsOrItsStackEmpties) {
    Carrier worker = MakeCarrier("Worker", PlayerType::BottleProvider, true);
    auto* brain = worker.object->AddComponent<TestBrain>();
    Frame();
    Carry(worker, {Type::milkBottle, Type::milkBottle});
    // Five slots for two bottles: the area never fills, so here the release comes from the emptied
    // stack.
    TestDropArea* rack = MakeArea(Type::milkBottle, 5);
    worker.stack->OnTriggerEnter(ColliderOf(rack));
    Seconds(0.5f);
    EXPECT_EQ(rack->count(), 2);
    EXPECT_FALSE(brain->picked);
    EXPECT_GE(brain->pickedReleases, 1);
}

// ---------------------------------------------------------------- trays and factory outputs

struct Tray {
    // Counts every request, including those that return nothing, while taken counts only the items
    // the routine reports as picked up. Comparing the two separates polling from pulling.
    int asked = 0;
    int taken = 0;
    // Left unset, the tray answers each request with null, which the routine treats as nothing to
    // take yet.
    std::function<ProductScript*()> make;
    // The callbacks hold a pointer to this tray, so the tray must stay in place and outlive the
    // routine that uses them.
    StackingController::ProductSource Source(bool factory = false) {
        return {[this] {
                    ++asked;
                    return make ? make() : nullptr;
                },
                [this] { ++taken; }, factory};
    }
};

// The n-th pull (counting from 0) lands n * 0.07 s after the carrier starts picking. Frames of half a
// millisecond show each pull moment to within a few milliseconds, which a frame of 1/60 s would
// blur (a 0.08 s rhythm also wakes on every fifth such frame).
TEST_F(StackingControllerTest, TrayPullsOneItemEvery0_07SecondsUpToTheLimit) {
    constexpr float kFineFrame = 0.0005f;
    constexpr double kRhythm = 0.07, kMargin = 0.01;
    Tray tray;
    tray.make = [this] { return MakeItem(Type::milkBottle); };
    // The routine is started directly and not by an area's trigger, so the picking state has to be
    // set by hand first.
    farmer.stack->playerState = StackingController::PLAYERSTATE::Picking;
    // Read before the routine starts, because the first pull happens inside StartCoroutine and all
    // later pulls are timed from that moment.
    const double start = engine::Time::timeAsDouble();
    farmer.stack->StartCoroutine(farmer.stack->StackingProduct(tray.Source()));
    // Runs to a time measured from the start and not for a length of time, so the overshoot of
    // single steps doesn't add up over the pulls.
    auto runUntil = [start](double seconds) {
        while (engine::Time::timeAsDouble() < start + seconds) engine::Engine::Get().Step(kFineFrame);
    };
    EXPECT_EQ(farmer.products(), 1);  // the first pull runs at once
    const int limit = farmer.stack->GetStackLimit();
    // Pull 1 is due at 0.07 s: one item is held at 0.06 s and two at 0.08 s. With a limit of 10
    // the last one is pull 9, due at 0.63 s.
    for (int pulls = 1; pulls < limit; ++pulls) {
        runUntil(pulls * kRhythm - kMargin);
        EXPECT_EQ(farmer.products(), pulls) << "just before pull " << pulls;
        runUntil(pulls * kRhythm + kMargin);
        EXPECT_EQ(farmer.products(), pulls + 1) << "just after pull " << pulls;
    }
    // Goes well past the moment an eleventh pull would be due, 0.7 s, to show that the full stack
    // ended the pulls.
    runUntil(limit * kRhythm + 0.5);
    EXPECT_EQ(farmer.products(), limit);
    EXPECT_EQ(tray.taken, limit);
}

// A capacity boost that ends while more than the base limit is carried must not let pulls go on.
TEST_F(StackingControllerTest, PullsStopWhenTheStackHoldsMoreThanTheLimitAfterABoostEnds) {
    farmer.stack->stackMultipleFactor = 2;
    // 15 items fit under the boosted limit of 20 but exceed the base of 10. A test for count equal
    // to limit would never be met from there, so full has to mean at or above the limit.
    for (int i = 0; i < 15; ++i) farmer.stack->AddProduct(MakeItem(Type::milkBottle));
    Seconds(0.6f);
    farmer.stack->stackMultipleFactor = 1;
    // Trays and factory outputs are both tried, as each must refuse a stack that is over the
    // limit.
    for (bool factory : {false, true}) {
        Tray tray;
        tray.make = [this] { return MakeItem(Type::milkBottle); };
        farmer.stack->playerState = StackingController::PLAYERSTATE::Picking;
        farmer.stack->StartCoroutine(farmer.stack->StackingProduct(tray.Source(factory)));
        Seconds(0.5f);
        EXPECT_EQ(farmer.products(), 15);
        EXPECT_EQ(tray.taken, 0);
    }
    // The stack-full label uses the same test.
    farmer.stack->EnableMaxForStack();
    EXPECT_TRUE(maxLabel->activeSelf());
}

TEST_F(StackingControllerTest, AnEmptyTrayIsPolledUntilTheCarrierLeaves) {
    Tray tray;  // gives nothing
    farmer.stack->playerState = StackingController::PLAYERSTATE::Picking;
    farmer.stack->StartCoroutine(farmer.stack->StackingProduct(tray.Source()));
    Seconds(0.5f);
    int polls = tray.asked;
    // At the 0.07 s rhythm about seven polls fit into half a second; asking for five leaves room
    // for frame timing.
    EXPECT_GE(polls, 5);
    // The area exists only to have something to leave. The exit ends the polling although the tray
    // had no part in that area.
    farmer.stack->OnTriggerExit(ColliderOf(MakeArea(Type::milkBottle, 1)));
    Seconds(0.5f);
    // One more request is tolerated after the exit, but continued polling would add several.
    EXPECT_LE(tray.asked, polls + 1);
    EXPECT_EQ(farmer.products(), 0);
}

TEST_F(StackingControllerTest, AFactoryPullClearsTheStopFlagWhenItEnds) {
    Tray output;
    farmer.stack->playerState = StackingController::PLAYERSTATE::Picking;
    farmer.stack->StartCoroutine(farmer.stack->StackingProduct(output.Source(true)));
    // Raised while the routine is still polling an output that gives nothing. The routine must
    // lower it again when it ends, or the stale flag would still be up for whatever the carrier
    // does next.
    farmer.stack->stopCoroutines = true;
    Seconds(0.2f);
    EXPECT_FALSE(farmer.stack->stopCoroutines);
}

// ---------------------------------------------------------------- the cutter, the label, feeding

TEST_F(StackingControllerTest, TheCuttingZoneBringsOutTheCutterOnlyWithEmptyHands) {
    GameObject* zone = GameObject::Create("CuttingArea");
    // The zone is recognised by its tag; the object's name differs from it and plays no part.
    zone->SetTag("cuttingPhase");
    auto* collider = zone->AddComponent<engine::BoxCollider>();
    collider->SetIsTrigger(true);
    farmer.stack->OnTriggerEnter(collider);
    EXPECT_TRUE(player->cutterInHand);
    farmer.stack->OnTriggerExit(collider);
    EXPECT_FALSE(player->cutterInHand);

    // A single carried bottle is enough to keep the cutter away. The stay is tried as well as the
    // enter, since either could bring it out.
    Carry(farmer, {Type::milkBottle});
    farmer.stack->OnTriggerEnter(collider);
    farmer.stack->OnTriggerStay(collider);
    EXPECT_FALSE(player->cutterInHand);
}

TEST_F(StackingControllerTest, TheStackFullLabelShowsAtTheTopItemThenHides) {
    for (int i = 0; i < 10; ++i) Touch(farmer, ReadyBundle());
    // Taking the tenth bundle isn't enough: the label waits until that bundle has landed on the
    // stack.
    EXPECT_FALSE(maxLabel->activeSelf());
    Seconds(0.55f);  // the tenth bundle lands
    ASSERT_TRUE(maxLabel->activeSelf());
    Vector3 top = farmer.stack->grassStack.back()->transform()->position();
    // The label is placed in screen space, so the bundle's world position is projected through the
    // main camera before the two are compared.
    Vector3 screen = engine::Camera::main()->WorldToScreenPoint(top);
    EXPECT_NEAR(maxLabel->transform()->position().x, screen.x, 0.5f);
    EXPECT_NEAR(maxLabel->transform()->position().y, screen.y, 0.5f);
    // Still showing about 0.5 s after it was first seen and gone 1.2 s later, so the label hides
    // itself although the stack remains full.
    Seconds(0.5f);
    EXPECT_TRUE(maxLabel->activeSelf());
    Seconds(1.2f);
    EXPECT_FALSE(maxLabel->activeSelf());
}

TEST_F(StackingControllerTest, WorkersNeverShowTheLabelNorTouchTheHud) {
    Carrier worker = MakeCarrier("Worker", PlayerType::GrassPicker, true);
    // The worker is given a real label, so its staying hidden comes from the carrier's type and
    // not from a missing reference.
    worker.stack->maxText = maxLabel;
    Frame();
    // Twelve touches against a limit of 10 fill the stack, which is the condition that shows the
    // label for the farmer.
    for (int i = 0; i < 12; ++i) Touch(worker, ReadyBundle());
    Seconds(0.6f);
    EXPECT_EQ(worker.bundles(), 10);
    EXPECT_FALSE(maxLabel->activeSelf());
    EXPECT_EQ(scene.ui->grassCount->text, "0/10");  // the farmer's count
}

TEST_F(StackingControllerTest, FeedingHandsTheTopBundleToTheAnimal) {
    // The crops bundle lies on top and goes first, so feeding takes whatever is uppermost and
    // doesn't look for grass.
    Carry(farmer, {Type::grass, Type::crops});
    GameObject* trough = GameObject::Create("Trough");
    trough->transform()->SetPosition({2, 0, 2});
    GameObject* portion = GameObject::Create("Portion");
    portion->SetActive(false);
    ProductScript* top = farmer.stack->grassStack.back().get();

    farmer.stack->RemoveGrassForFood(trough->transform(), 0.1f, portion);
    // The stack, the next slot and the landed list shrink within the call, before the bundle has
    // reached the trough. A second call can therefore not hand out the same bundle.
    EXPECT_EQ(farmer.bundles(), 1);
    EXPECT_NEAR(farmer.stack->grassStackInitLocation.y, 0.3f, 1e-4f);
    EXPECT_EQ(farmer.stack->grassAnimate->Stack.size(), 1u);
    // Covers the 0.1 s passed to the call and the flight. Only then is the bundle switched off and
    // the portion shown.
    Seconds(0.7f);
    EXPECT_FALSE(top->gameObject()->activeSelf());  // back to its pool
    EXPECT_TRUE(portion->activeSelf());
    EXPECT_NEAR((top->transform()->position() - Vector3{2, 0, 2}).magnitude(), 0, 1e-3f);
    EXPECT_EQ(farmer.stack->GetGrassIndex(), 0);

    // Takes the last bundle with no portion to show, which must be accepted. The index turns to -1
    // at once, without waiting for the flight.
    farmer.stack->RemoveGrassForFood(trough->transform(), 0, nullptr);
    EXPECT_EQ(farmer.stack->GetGrassIndex(), -1);
    farmer.stack->RemoveGrassForFood(trough->transform(), 0, nullptr);  // nothing left: nothing happens
    EXPECT_FALSE(farmer.stack->IsGrassAvailable());
}

}  // namespace
