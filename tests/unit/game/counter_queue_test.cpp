// The counter queue: spawning up to capacity, spots handed out head first, serving only the head
// once it stands at its spot, the step-up, the models' cycle, and the counter that serves over its pad.
#include "game/selling/customer_idle.h"
#include "game/selling/idle_customer_manager.h"
#include "game/selling/queue_counter.h"
#include "platform/physics/rigidbody.h"
#include "selling_fixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Checks the queue in front of a counter. The manager spawns customers and gives each a spot by
// its place in allCustomer; a customer notices by itself, on a later frame, that it has arrived.
// GetFirstCustomerInQueue is more than a query: it serves the head, takes it off the list and
// moves the others up. Tests place customers with Arrive and run a frame before they ask the
// queue.
class CounterQueueTest : public game_test::SellingTest {
protected:
    // A queue of `capacity` with spots one unit apart along -z from (0, 0, 0), spawning at (10, 0, 0);
    // the template has `models` bodies under "Models" and an "Anchor" for the item. No navigation
    // agent: a test puts customers where it wants them.
    IdleCustomerManager* Queue(int capacity = 4, int models = 3) {
        GameObject* body = TemplateObject("QueueBuyer");
        auto* customer = body->AddComponent<CustomerIdle>();
        GameObject* allModels = GameObject::Create("Models", body->transform());
        for (int i = 0; i < models; ++i) GameObject::Create("Model" + std::to_string(i), allModels->transform());
        customer->allmodels = allModels->transform();
        customer->iceCreamGB = GameObject::Create("Anchor", body->transform());
        customer->demandImage = GameObject::Create("Demand", body->transform());
        customer->smilyImage = GameObject::Create("Smile", body->transform());
        // Both images start hidden, so a test that finds one active knows the customer switched it
        // on.
        customer->demandImage->SetActive(false);
        customer->smilyImage->SetActive(false);

        GameObject* go = GameObject::Create("Queue");
        auto* manager = go->AddComponent<IdleCustomerManager>();
        manager->prefab = body;
        manager->capacity = capacity;
        manager->instantiatePos = GameObject::Create("Spawn")->transform();
        manager->instantiatePos->SetPosition({10, 0, 0});
        for (int i = 0; i < capacity; ++i) {
            engine::Transform* spot = GameObject::Create("Spot" + std::to_string(i))->transform();
            // Spot 0 is at the origin and spot 1 at z = -1, so a lower index means nearer to the
            // counter.
            spot->SetPosition({0, 0, -static_cast<float>(i)});
            manager->targetPositions.emplace_back(spot);
        }
        // Gives the manager a frame to start up before a test uses it.
        Frame();
        return manager;
    }
    static CustomerIdle* At(IdleCustomerManager* q, size_t i) { return q->allCustomer.at(i)->GetComponent<CustomerIdle>(); }
    // Jumps straight to the assigned spot. The customer must have a spot already, and it takes in
    // its arrival only on the next frame, so callers run one afterwards.
    static void Arrive(CustomerIdle* c) { c->transform()->SetPosition(c->myTargetPos->position()); }
};

TEST_F(CounterQueueTest, SpawnsOneEveryGenerationTimeUpToCapacity) {
    IdleCustomerManager* q = Queue();
    q->StartCustomerDemand();
    q->StartCustomerDemand();  // a second start (purchase after start-up) adds no second stream
    // Just short of the fourth spawn at 7 s. A second stream from the repeated start would already
    // have filled the queue by then.
    Seconds(6.9f);
    EXPECT_EQ(q->allCustomer.size(), 3u);
    Seconds(0.2f);
    EXPECT_EQ(q->allCustomer.size(), 4u) << "the fourth comes 7 s after the start";
    Seconds(10);
    EXPECT_EQ(q->allCustomer.size(), 4u) << "no fifth until one is served";
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(At(q, i)->myTargetPos.get(), q->targetPositions[i].get());
    EXPECT_EQ(At(q, 0)->transform()->parent(), q->parent->transform());
    EXPECT_EQ(q->parent->name(), "All Customer");
}

TEST_F(CounterQueueTest, CustomersCycleThroughTheModels) {
    // Five customers for three bodies: the fourth starts again at Model0, so the index is the
    // spawn number modulo 3.
    IdleCustomerManager* q = Queue(5, 3);
    for (int i = 0; i < 5; ++i) q->AddCustomer();
    Frame();
    const char* expected[] = {"Model0", "Model1", "Model2", "Model0", "Model1"};
    for (size_t i = 0; i < 5; ++i) {
        CustomerIdle* c = At(q, i);
        EXPECT_EQ(c->myModel->name(), expected[i]);
        int shown = 0;
        for (int m = 0; m < c->allmodels->childCount(); ++m) shown += c->allmodels->GetChild(m)->gameObject()->activeSelf();
        // Exactly one body may be visible, so the others have to be switched off as well.
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(CounterQueueTest, OnlyTheHeadAtItsSpotIsServedAndTheNextStepsUpAtOnce) {
    IdleCustomerManager* q = Queue();
    q->AddCustomer();
    q->AddCustomer();
    Frame();
    CustomerIdle* head = At(q, 0);
    CustomerIdle* second = At(q, 1);
    // The second customer is put in place first on purpose: serving must go by position in the
    // queue and not by order of arrival.
    Arrive(second);
    Frame();
    EXPECT_TRUE(second->stop);
    EXPECT_TRUE(second->demandImage->activeSelf());
    EXPECT_FALSE(q->HasWaitingCustomer()) << "the second reached first, but the head is still walking";
    EXPECT_EQ(q->GetFirstCustomerInQueue(), nullptr);

    Arrive(head);
    Frame();
    ASSERT_TRUE(q->HasWaitingCustomer());
    // The caller gets the customer's anchor, the transform the sold item is to go to, and not the
    // customer itself.
    EXPECT_EQ(q->GetFirstCustomerInQueue(), head->iceCreamGB->transform());
    EXPECT_TRUE(head->goBack);
    EXPECT_TRUE(head->smilyImage->activeSelf());
    // Still in the same call, with no frame in between: the head has left the list and the second
    // customer already has spot 0 as its target.
    EXPECT_EQ(second->myTargetPos.get(), q->targetPositions[0].get()) << "moved up at once";
    EXPECT_EQ(q->allCustomer.size(), 1u);
    // The second customer has reached spot 1 but not yet spot 0, so it may or may not be listed as
    // arrived. What must not remain at the front is the served one.
    EXPECT_TRUE(q->reachedInQueue.empty() || q->reachedInQueue.front().get() == second->gameObject());

    // This reference turns false once the object is destroyed, so the removal can be checked
    // without touching a dead pointer.
    engine::Ref<GameObject> served = head->gameObject();
    Seconds(2.1f);
    EXPECT_FALSE(head->stop) << "happy for 2 s, then it leaves";
    // 2.1 s and 6 s make 8.1 s, just past the removal.
    Seconds(6);
    EXPECT_FALSE(served) << "removed 8 s after being served";
}

TEST_F(CounterQueueTest, AnEmptiedQueueServesNothingAndRefills) {
    // With room for one, a single customer fills the queue, and serving it must empty the queue
    // completely.
    IdleCustomerManager* q = Queue(1);
    EXPECT_EQ(q->GetFirstCustomerInQueue(), nullptr);
    q->AddCustomer();
    Frame();
    Arrive(At(q, 0));
    Frame();
    ASSERT_NE(q->GetFirstCustomerInQueue(), nullptr);
    EXPECT_EQ(q->GetFirstCustomerInQueue(), nullptr) << "the queue is empty again";
    // The served customer is still in the scene, but it is off the list, so the one place is free
    // again.
    q->AddCustomer();
    EXPECT_EQ(q->allCustomer.size(), 1u) << "the served one no longer counts against capacity";
}

// Puts a QueueCounter on top of such a queue. The farmer is moved on and off the pad's trigger
// volume, and the counter takes matching items from his stack for as long as he stands there and a
// customer waits.
class QueueCounterTest : public CounterQueueTest {
protected:
    // The farmer carrying `items`, standing on a counter pad at (0, 0, 2); two customers waiting.
    QueueCounter* Counter(const std::vector<ProductScript::Type>& items) {
        IdleCustomerManager* q = Queue();
        q->AddCustomer();
        q->AddCustomer();
        Frame();
        Arrive(At(q, 0));
        Arrive(At(q, 1));

        GameObject* pad = GameObject::Create("CounterPad");
        pad->transform()->SetPosition({0, 0, 2});
        // The volume is 2 units deep around z = 2, so it covers z from 1 to 3. The farmer starts
        // at z = 5, off the pad, and nothing is sold until a test moves him.
        auto* volume = pad->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({2, 2, 2});
        auto* counter = pad->AddComponent<QueueCounter>();
        counter->queue = q;
        counter->cashPile = Pile({3, 0, 2});

        PlayerController* farmer = Farmer({0, 0, 5});
        farmer->gameObject()->AddComponent<engine::CapsuleCollider>();
        auto* body = farmer->gameObject()->AddComponent<engine::Rigidbody>();
        // A kinematic body takes part in the trigger, while gravity does not move the farmer off
        // the position a test gives him.
        body->SetIsKinematic(true);
        stacks = farmer->gameObject()->AddComponent<StackingController>();
        stacks->productstackParent = farmer->transform();
        farmer->stackingController = stacks;
        for (ProductScript::Type type : items) {
            auto* item = GameObject::Create("Item")->AddComponent<ProductScript>();
            item->type = type;
            // Sets what one item pays: the serving test finds three notes on the pile after the
            // first sale.
            item->cashBundlesInfo = {3};
            // Items go straight onto the stack in the given order, with no picking up, so the
            // first one listed is at the bottom.
            stacks->productStack.emplace_back(item);
            item->transform()->SetParent(farmer->transform());
        }
        Frame();
        return counter;
    }
    StackingController* stacks = nullptr;
};

TEST_F(QueueCounterTest, ServesOneMatchingItemEveryHalfSecondWhileTheFarmerStands) {
    using T = ProductScript::Type;
    // Three items match and one does not, but only two customers wait, so the queue is what ends
    // the selling.
    QueueCounter* counter = Counter({T::milkBottle, T::egg, T::milkBottle, T::milkBottle});
    ASSERT_EQ(stacks->productStack.size(), 4u);
    stacks->transform()->SetPosition({0, 0, 2});
    Seconds(0.1f);
    EXPECT_EQ(stacks->productStack.size(), 3u) << "the first goes at once";
    EXPECT_EQ(counter->cashPile->cashObjects.size(), 3u) << "its notes land on the counter's pile";
    // The checks fall at 0.1 s, 0.4 s and 0.7 s after stepping on: one sale by the first, still
    // one at the second, two at the third.
    Seconds(0.3f);
    EXPECT_EQ(stacks->productStack.size(), 3u);
    Seconds(0.3f);
    EXPECT_EQ(stacks->productStack.size(), 2u) << "the second half a second later";
    Seconds(3);
    ASSERT_EQ(stacks->productStack.size(), 2u) << "two customers, two items; the queue waits for more";
    // Of milk, egg, milk, milk the lower two are left, so the counter searches from the top of the
    // stack. From the bottom up, the egg would now come first.
    EXPECT_EQ(stacks->productStack[0]->type, T::milkBottle);
    EXPECT_EQ(stacks->productStack[1]->type, T::egg) << "an item of another kind stays on the stack";
}

TEST_F(QueueCounterTest, NothingIsTakenOffThePadOrWithoutACustomer) {
    using T = ProductScript::Type;
    QueueCounter* counter = Counter({T::milkBottle});
    Seconds(1);
    EXPECT_EQ(stacks->productStack.size(), 1u) << "the farmer is off the pad";
    // Both lists are cleared, since a customer left in either could still count as waiting. The
    // farmer then steps on the pad, which leaves the missing customer as the only reason not to
    // sell.
    counter->queue->allCustomer.clear();
    counter->queue->reachedInQueue.clear();
    stacks->transform()->SetPosition({0, 0, 2});
    Seconds(1);
    EXPECT_EQ(stacks->productStack.size(), 1u) << "no customer waits";
}

}  // namespace
