// Workers: the produce carrier's round (spot, rack, home) and its turns when racks fill or spots
// run dry, the factory-goods carrier's wait at the table, the feeders' choice of a trough, and the
// worker's body (where it stands, when it touches stations, how fast it walks).
#include <cmath>
#include <string>
#include <vector>

#include "carry_scene.h"
#include "game/production/all_animal_setups.h"
#include "game/production/all_factory_manager.h"
#include "game/production/animal_food_trigger.h"
#include "game/production/factory.h"
#include "game/production/factory_in_trigger.h"
#include "game/production/factory_setup.h"
#include "game/production/factory_out_trigger.h"
#include "game/production/food_collect_trigger.h"
#include "game/production/food_generator.h"
#include "game/selling/drop_able_area_manager.h"
#include "game/workers/ai_collecting_controller.h"
#include "game/workers/ai_food_collecting_controller.h"
#include "game/workers/ai_ice_cream_controller.h"
#include "game/workers/following_agent.h"
#include "game/workers/helper.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/visual/line_renderer.h"

using engine::GameObject;
using engine::Vector3;
using game_test::Carrier;
using game_test::TestDropArea;
using PlayerType = Farmer::PlayerType;
using Type = ProductScript::Type;

namespace {

constexpr Vector3 kHome{0, 0, -6};

// Ignores height, so a difference in y does not count as distance to a target on the ground.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Pointers to the parts of one worker that tests look at. Copies refer to the same scene object,
// so it can be returned by value.
struct Worker {
    Carrier carrier;
    Helper* helper = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::SphereCollider* volume = nullptr;
    engine::Transform* home = nullptr;
    Vector3 position() const { return carrier.object->transform()->position(); }
};

// Fixture with the things the roles search: a register of selling areas, one of pens and their
// spots, and the speed tables. Tests place spots and racks, make a worker, run a frame or more to
// start it, and then either let time pass to watch it walk or call GetAvailableArea by hand to see
// a single choice.
class WorkerTest : public game_test::CarryTest {
protected:
    void SetUp() override {
        CarryTest::SetUp();
        // A reference, so both tables land in the scene's own catalogue, in farm 0. A fresh worker
        // reads HelperSpeed 3 from it, and one level more gives 4.5.
        auto& levels = scene.upgrades->GameUpgrades[0].levelUpgrades;
        levels.push_back({"HelperSpeed", UpgradeName::HelperSpeed, {{"Lvl0", 0, 3}, {"Lvl1", 100, 4.5f}}});
        levels.push_back({"PlayerSpeed", UpgradeName::PlayerSpeed, {{"Lvl0", 0, 250}, {"Lvl1", 100, 300}}});
        registry = GameObject::Create("Areas")->AddComponent<DropAbleAreaManager>();
        setups = GameObject::Create("Pens")->AddComponent<AllAnimalSetups>();
        milk = TemplateObject("Milk");
        auto* product = milk->AddComponent<ProductScript>();
        product->type = Type::milkBottle;
        product->positionOffset = 0.3f;
    }

    // A collection spot holding `items` bottles (or items of another template), registered with the pens.
    FoodCollectTrigger* MakeSpot(Vector3 at, int items, GameObject* product = nullptr) {
        // Built inactive so the spot has its prefab and slots before it becomes active. The items
        // are added after that, through the spot's own method.
        GameObject* go = Inactive("Spot");
        go->SetTag(FoodCollectTrigger::kTag);
        go->transform()->SetPosition(at);
        auto* volume = go->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({2, 2, 2});
        auto* spot = go->AddComponent<FoodCollectTrigger>();
        spot->foodPrefabs = {product ? product : milk};
        spot->bottleReachingTime = 0.1f;
        for (int i = 0; i < 10; ++i) {
            auto* slot = GameObject::Create("Slot" + std::to_string(i), go->transform())->transform();
            slot->SetLocalPosition({static_cast<float>(i % 5) * 0.3f, 0, 0});
            spot->foodLocations.emplace_back(slot);
        }
        go->SetActive(true);
        // AddMilkBottle makes what foodPrefabs holds, so despite its name it also stocks a spot
        // with eggs when that template is given.
        for (int i = 0; i < items; ++i) spot->AddMilkBottle();
        return spot;
    }

    // A milk rack with one stand point in front of it (inside its volume), listed in the registry.
    TestDropArea* MakeRack(Vector3 at, int capacity) {
        TestDropArea* rack = MakeArea(Type::milkBottle, capacity, at);
        // The volume reaches 1.5 from the centre along x and z, so the stand 1 in front of the
        // centre lies inside it. A rack at z = 4 has its stand at z = 3.
        rack->GetComponent<engine::BoxCollider>()->SetSize({3, 2, 3});
        rack->AddStand({0, 0, -1});
        registry->AddArea(rack);
        return rack;
    }
    static Vector3 StandOf(TestDropArea* area) { return area->stands[0]->position(); }

    static GameObject* Goods(Type type) {
        GameObject* go = GameObject::Create("Goods");
        go->AddComponent<ProductScript>()->type = type;
        return go;
    }

    // Fills the area to its capacity with plain objects; they have no ProductScript, which is
    // enough to take up room.
    static void Fill(TestDropArea* area) {
        while (!area->isFull()) area->AddItem(GameObject::Create("Held"));
    }

    // Makes a worker with the role under test. The fields are set after each AddComponent, and the
    // tests run a frame before they question the role, so that it starts fully wired.
    template <class Role> Worker MakeWorker(PlayerType type, Vector3 at = kHome) {
        Worker w;
        w.carrier = MakeCarrier("Worker", type, true);
        GameObject* go = w.carrier.object;
        go->SetTag("Untagged");
        go->transform()->SetPosition(at);
        w.carrier.body->SetIsKinematic(true);
        w.volume = go->AddComponent<engine::SphereCollider>();
        w.volume->SetIsTrigger(true);
        w.volume->SetRadius(0.5f);
        w.agent = go->AddComponent<engine::NavMeshAgent>();
        w.agent->SetStoppingDistance(0.2f);
        // A separate object, not a child of the worker, so home stays put while the worker walks.
        w.home = GameObject::Create("Home")->transform();
        w.home->SetPosition(at);
        auto* role = go->AddComponent<Role>();
        role->defaultPosition = w.home;
        role->stackingController = w.carrier.stack;
        // A type other than IceCreamProvider gets milkBottle, feeders included. The feeder tests
        // load grass or flowers and still get troughs, so a feeder's choice does not rest on this
        // field.
        role->type = type == PlayerType::IceCreamProvider ? Type::iceCream : Type::milkBottle;
        w.helper = go->AddComponent<Helper>();
        w.helper->player = w.agent;
        return w;
    }

    DropAbleAreaManager* registry = nullptr;
    AllAnimalSetups* setups = nullptr;
    GameObject* milk = nullptr;
};

// ---------------------------------------------------------------- the produce carrier

TEST_F(WorkerTest, AProduceCarrierTakesWhatTheSpotHoldsDeliversItToTheRackAndGoesHome) {
    FoodCollectTrigger* spot = MakeSpot({6, 0, 0}, 2);
    TestDropArea* rack = MakeRack({-6, 0, 4}, 10);
    Worker w = MakeWorker<AiCollectingController>(PlayerType::BottleProvider);
    Frame();
    w.carrier.stack->stackLimit = 5;

    // Limit 5, two on the spot: it takes the two and, the spot now dry, leaves to deliver them.
    Seconds(8);
    // At speed 3 the way to the spot is about 8.5 units and on to the rack's stand about 12.4,
    // near 7 s in all, so 8 s cover the trip and the handling.
    EXPECT_EQ(spot->foods.size(), 0u);
    EXPECT_EQ(rack->count(), 2);
    EXPECT_EQ(w.carrier.products(), 0);
    Seconds(5);
    EXPECT_LT(Flat(w.position(), kHome), 0.3f) << "an empty spot sends it home";
    EXPECT_FALSE(w.helper->isWalking);
}

TEST_F(WorkerTest, AProduceCarrierGivesUpAFullRackForOneWithRoomAndWaitsHomeWhenAllAreFull) {
    // An empty spot leaves nothing to fetch, so the answers below are about the delivery alone.
    MakeSpot({6, 0, 0}, 0);
    TestDropArea* first = MakeRack({-6, 0, 4}, 3);
    TestDropArea* second = MakeRack({-6, 0, -4}, 3);
    Worker w = MakeWorker<AiCollectingController>(PlayerType::BottleProvider);
    auto* role = w.carrier.object->GetComponent<AiCollectingController>();
    Frame();
    Carry(w.carrier, {Type::milkBottle, Type::milkBottle});
    // Puts the role straight into its delivery phase, with the load already on the stack, so no
    // walk to a spot is needed.
    role->goingToDrop = true;

    Vector3 target = role->GetAvailableArea();
    // The pick may fall on either rack, so the test works out which one it got. The assertion
    // below catches a target that is neither, which this line would take for the second rack.
    TestDropArea* chosen = target == StandOf(first) ? first : second;
    TestDropArea* other = chosen == first ? second : first;
    ASSERT_EQ(target, StandOf(chosen));
    EXPECT_EQ(role->GetAvailableArea(), StandOf(chosen)) << "the pick holds while the rack has room";

    Fill(chosen);  // filled by the farmer on the way
    // The call that finds the rack full drops the pick and answers home; only the next call picks
    // again. A worker that asks once a frame therefore aims at home for one frame.
    EXPECT_EQ(role->GetAvailableArea(), kHome) << "the full rack is given up this frame";
    EXPECT_EQ(role->GetAvailableArea(), StandOf(other)) << "and the next free one chosen on the next";

    Fill(other);
    EXPECT_EQ(role->GetAvailableArea(), kHome) << "every rack full: home, even while carrying";
    EXPECT_EQ(w.carrier.products(), 2);
}

TEST_F(WorkerTest, AProduceCarrierNeverChoosesATableItsStackWouldNotSellInto) {
    MakeSpot({6, 0, 0}, 0);
    TestDropArea* rack = MakeRack({-6, 0, 4}, 3);
    TestDropArea* table = MakeRack({-6, 0, -4}, 3);
    table->kind = DropAreaType::table;
    Worker w = MakeWorker<AiCollectingController>(PlayerType::BottleProvider);
    auto* role = w.carrier.object->GetComponent<AiCollectingController>();
    Frame();
    Carry(w.carrier, {Type::milkBottle});
    role->goingToDrop = true;
    // Clearing isPicked forces a new draw each time. If the table were as likely as the rack,
    // missing it 20 times running would be a chance of about one in a million.
    for (int draw = 0; draw < 20; ++draw) {
        role->isPicked = false;
        EXPECT_EQ(role->GetAvailableArea(), StandOf(rack));
    }
    Fill(rack);
    EXPECT_EQ(role->GetAvailableArea(), kHome) << "the table's room is not for it";
}

TEST_F(WorkerTest, AProduceCarrierHeadsForTheFirstProducingSpotInTheRegistersOrder) {
    // The spots are registered in the order they are made, so this one comes first although it is
    // empty.
    FoodCollectTrigger* first = MakeSpot({6, 0, 0}, 0);
    FoodCollectTrigger* second = MakeSpot({6, 0, 6}, 1);
    MakeRack({-6, 0, 4}, 10);
    Worker w = MakeWorker<AiCollectingController>(PlayerType::BottleProvider);
    auto* role = w.carrier.object->GetComponent<AiCollectingController>();
    Frame();
    ASSERT_EQ(setups->foodCollectTriggers.size(), 2u);

    EXPECT_EQ(role->GetAvailableArea(), second->transform()->position());
    // The order in the register wins over the choice already made: one bottle on the first spot
    // turns the worker away from the second.
    first->AddMilkBottle();
    EXPECT_EQ(role->GetAvailableArea(), first->transform()->position());
    EXPECT_EQ(role->currentfoodTrigger.get(), first);
}

// A milk carrier on a farm of two products never takes the other one, which no place it serves
// would take: it passes over a spot of eggs, and standing on one it pulls nothing.
TEST_F(WorkerTest, AProduceCarrierTakesOnlyItsOwnProduct) {
    GameObject* egg = TemplateObject("Egg");
    egg->AddComponent<ProductScript>()->type = Type::egg;
    // (Spots outside a pen share their saved count: the empty one comes first.)
    FoodCollectTrigger* bottles = MakeSpot({6, 0, 6}, 0);
    FoodCollectTrigger* eggs = MakeSpot({6, 0, 0}, 3, egg);
    MakeRack({-6, 0, 4}, 10);
    Worker w = MakeWorker<AiCollectingController>(PlayerType::BottleProvider);
    auto* role = w.carrier.object->GetComponent<AiCollectingController>();
    Frame();

    EXPECT_EQ(role->GetAvailableArea(), kHome) << "only eggs to take";
    bottles->AddMilkBottle();
    role->GetAvailableArea();  // the first look makes the spot the one in use
    EXPECT_EQ(role->GetAvailableArea(), bottles->transform()->position());
    w.carrier.object->transform()->SetPosition(eggs->transform()->position());
    // In 1 s at speed 3 the worker covers at most 3 of the 6 units to the bottles, so it cannot
    // have reached the other spot, and anything on its stack would have to be an egg.
    Seconds(1);
    EXPECT_TRUE(w.carrier.stack->productStack.empty()) << "standing on the eggs' spot";
    EXPECT_EQ(eggs->foods.size(), 3u);
}

// ---------------------------------------------------------------- the factory-goods carrier

TEST_F(WorkerTest, AFactoryGoodsCarrierWaitsAtTheTableUntilItIsFullOrEveryFactoryIsEmpty) {
    GameObject::Create("Factories")->AddComponent<AllFactoryManager>();
    // A loom first in the register: its cloth is not the ice cream carrier's to take.
    auto* loom = GameObject::Create("Loom")->AddComponent<Factory>();
    loom->factoryOutTrigger = GameObject::Create("LoomTable")->AddComponent<FactoryOutTrigger>();
    loom->generatedItems.emplace_back(Goods(Type::cloth));
    GameObject* machine = GameObject::Create("Factory");
    auto* factory = machine->AddComponent<Factory>();
    GameObject* table = GameObject::Create("Table");
    table->transform()->SetPosition({5, 0, 5});
    factory->factoryOutTrigger = table->AddComponent<FactoryOutTrigger>();
    TestDropArea* rack = MakeArea(Type::iceCream, 6, {-6, 0, 4});
    rack->AddStand({0, 0, -1});
    registry->AddArea(rack);
    Worker w = MakeWorker<AiIceCreamController>(PlayerType::IceCreamProvider);
    auto* role = w.carrier.object->GetComponent<AiIceCreamController>();
    Frame();
    const Vector3 atTable = table->transform()->position();

    EXPECT_EQ(role->GetAvailableArea(), kHome) << "no goods of its own, nothing carried";
    factory->generatedItems.emplace_back(Goods(Type::iceCream));
    EXPECT_EQ(role->GetAvailableArea(), atTable);
    Carry(w.carrier, {Type::iceCream});
    EXPECT_EQ(role->GetAvailableArea(), atTable) << "one carried, goods on the table: it waits";
    factory->generatedItems.clear();
    EXPECT_EQ(role->GetAvailableArea(), StandOf(rack)) << "no goods of its own left: it delivers what it has";
    // Without this rule a worker could turn round between the table and the rack each time a new
    // item appeared, and never deliver.
    factory->generatedItems.emplace_back(Goods(Type::iceCream));
    EXPECT_EQ(role->GetAvailableArea(), StandOf(rack)) << "a delivery under way runs until the stack is empty";
    EXPECT_EQ(role->currentSelected.get(), rack->stands[0].get());

    // Emptying the stack ends the delivery phase; the item added above is still on the table and
    // draws the worker back.
    w.carrier.stack->productStack.clear();
    EXPECT_EQ(role->GetAvailableArea(), atTable);
    w.carrier.stack->stackLimit = 2;
    Carry(w.carrier, {Type::iceCream, Type::iceCream});
    EXPECT_EQ(role->GetAvailableArea(), StandOf(rack)) << "full: it leaves while goods still wait";
}

// ---------------------------------------------------------------- the feeders

class FeederTest : public WorkerTest {
protected:
    // A trough with `food` portions that takes the bundle kinds `kinds` (field kinds: 0 grass, 1 corn or flowers).
    AnimalFoodTrigger* MakeTrough(Vector3 at, int food, std::vector<int> kinds = {0}) {
        // A trough with food equal to its capacity of 4 is full; below that it needs food. The
        // stand, not the trough's own position, is where a feeder is sent.
        GameObject* go = GameObject::Create("Trough");
        go->transform()->SetPosition(at);
        auto* trough = go->AddComponent<AnimalFoodTrigger>();
        for (int kind : kinds) {
            // The index in foodPrefabs is the field kind. For kinds {1} the list grows to two
            // entries with entry 0 left null, so the trough takes kind 1 and not kind 0. The max
            // keeps a later, smaller kind from shrinking the list.
            trough->foodPrefabs.resize(std::max<size_t>(trough->foodPrefabs.size(), static_cast<size_t>(kind) + 1));
            trough->foodPrefabs[static_cast<size_t>(kind)] = Inactive("Portion");
        }
        trough->grassCapacity = 4;
        trough->resourceAvailable = food;
        GameObject* stand = GameObject::Create("Stand", go->transform());
        stand->transform()->SetLocalPosition({0, 0, -0.5f});
        trough->standingPosition = stand;
        return trough;
    }
    // This hides the StandOf for selling areas from the base class, so inside feeder tests the
    // name takes a trough.
    static Vector3 StandOf(AnimalFoodTrigger* trough) { return trough->standingPosition->transform()->position(); }

    FoodGenerator* MakeGenerator(Vector3 at, int pile) {
        // Built inactive, as a spot is, so that the prefab, the places and the pile are all there
        // before the generator becomes active.
        GameObject* go = Inactive("FishFood");
        go->transform()->SetPosition(at);
        auto* generator = go->AddComponent<FoodGenerator>();
        GameObject* prefab = TemplateObject("FoodBundle");
        prefab->AddComponent<ProductScript>()->type = Type::grass;
        generator->foodPrefab = prefab;
        generator->maxSize = 10;
        generator->timer = 1000;  // nothing grows during the test
        generator->foodParent = GameObject::Create("Pile", go->transform())->transform();
        generator->dropPosition = generator->foodParent;
        generator->collectPosition = GameObject::Create("Stand", go->transform())->transform();
        generator->collectPosition->SetPosition(at + Vector3{0, 0, -1});
        generator->fillImage = GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
        // The pile is the set of children under foodParent, so plain objects are enough to stock
        // it.
        for (int i = 0; i < pile; ++i) GameObject::Create("Food", generator->foodParent.get());
        go->SetActive(true);
        return generator;
    }
};

TEST_F(FeederTest, AFishFoodFeederCollectsThenFeedsOnlyTroughsThatNeedFoodAndDropsOneThatFills) {
    FoodGenerator* generator = MakeGenerator({8, 0, 0}, 3);
    AnimalFoodTrigger* full = MakeTrough({-6, 0, 0}, 4);
    AnimalFoodTrigger* hungry = MakeTrough({-6, 0, 6}, 1);
    AnimalFoodTrigger* alsoHungry = MakeTrough({-6, 0, -6}, 0);
    Worker w = MakeWorker<AiFoodCollectingController>(PlayerType::GrassPicker);
    auto* role = w.carrier.object->GetComponent<AiFoodCollectingController>();
    Frame();
    ASSERT_EQ(setups->animalFoodTriggers.size(), 3u);
    w.carrier.stack->stackLimit = 2;

    EXPECT_EQ(role->GetAvailableArea(), generator->collectPosition->position()) << "empty-handed: to the food";
    Carry(w.carrier, {Type::grass, Type::grass});
    // Full: to a trough that needs food, never the full one, whatever the draw.
    for (int draw = 0; draw < 20; ++draw) {
        role->isPicked = false;
        Vector3 target = role->GetAvailableArea();
        EXPECT_NE(target, StandOf(full));
        EXPECT_TRUE(target == StandOf(hungry) || target == StandOf(alsoHungry));
    }
    // isPicked has not been cleared since the last draw, so this call returns that same pick.
    AnimalFoodTrigger* chosen = role->GetAvailableArea() == StandOf(hungry) ? hungry : alsoHungry;
    AnimalFoodTrigger* other = chosen == hungry ? alsoHungry : hungry;
    chosen->resourceAvailable = chosen->grassCapacity;  // the farmer fed it first
    EXPECT_EQ(role->GetAvailableArea(), kHome) << "the filled trough is dropped";
    EXPECT_EQ(role->GetAvailableArea(), StandOf(other)) << "and another that needs food chosen";
    other->resourceAvailable = other->grassCapacity;
    // This call finds the chosen trough full and gives it up, which answers home in any case. The
    // next one shows that no other trough is picked.
    role->GetAvailableArea();
    EXPECT_EQ(role->GetAvailableArea(), kHome) << "nothing needs food: it waits at home with its load";
}

// A feeder carrying flowers goes only to troughs with a portion for them (a hive), never to a
// sheep's trough that takes grass, however hungry.
TEST_F(FeederTest, AFeederGoesOnlyToTroughsThatTakeWhatItCarries) {
    MakeGenerator({8, 0, 0}, 3);
    AnimalFoodTrigger* sheep = MakeTrough({-6, 0, 0}, 0, {0});
    // 2 of 4, so it has more food than the sheep's empty trough; need alone would favour the
    // sheep.
    AnimalFoodTrigger* hive = MakeTrough({-6, 0, 6}, 2, {1});
    Worker w = MakeWorker<AiFoodCollectingController>(PlayerType::GrassPicker);
    auto* role = w.carrier.object->GetComponent<AiFoodCollectingController>();
    Frame();
    w.carrier.stack->stackLimit = 2;
    Carry(w.carrier, {Type::flower, Type::flower});
    // levelNo is the bundle's field kind, matched to the trough's entries in foodPrefabs. Carry is
    // given product types only, so the kind is set here.
    for (const auto& bundle : w.carrier.stack->grassStack) bundle->levelNo = 1;
    for (int draw = 0; draw < 20; ++draw) {
        role->isPicked = false;
        EXPECT_EQ(role->GetAvailableArea(), StandOf(hive));
    }
    hive->resourceAvailable = hive->grassCapacity;
    role->GetAvailableArea();
    EXPECT_EQ(role->GetAvailableArea(), kHome) << "the hive is full: it waits, the sheep's trough is no place for flowers";
    EXPECT_EQ(sheep->resourceAvailable, 0);
}

// ---------------------------------------------------------------- the worker's body

TEST_F(WorkerTest, AWorkerAtItsTargetFacesItsLookAtPointWithItsVolumeOnAndSwitchesItOffToLeave) {
    MakeSpot({6, 0, 0}, 0);
    MakeRack({-6, 0, 4}, 10);
    Worker w = MakeWorker<AiCollectingController>(PlayerType::BottleProvider);
    GameObject* look = GameObject::Create("LookAt");
    // 5 along x from home, so the worker must face {1, 0, 0}.
    look->transform()->SetPosition(kHome + Vector3{5, 0, 0});
    w.helper->lookAtPosition = look->transform();
    Frames(3);
    EXPECT_FALSE(w.helper->isWalking);
    EXPECT_EQ(w.helper->helperState, Helper::HelperState::idle);
    // The volume is on only while the worker stands, so it cannot pick up or drop things at places
    // it passes.
    EXPECT_TRUE(w.volume->enabled());
    EXPECT_NEAR((w.carrier.object->transform()->forward() - Vector3{1, 0, 0}).magnitude(), 0, 1e-3f);

    auto* spot = setups->foodCollectTriggers[0].get();
    spot->AddMilkBottle();
    Frames(2);  // the first look makes the spot the one in use and waits a frame
    EXPECT_TRUE(w.helper->isWalking);
    EXPECT_EQ(w.helper->helperState, Helper::HelperState::walking);
    EXPECT_FALSE(w.volume->enabled()) << "a walking worker touches nothing";
}

TEST_F(WorkerTest, WorkerSpeedUpgradesChangeTheWalkAtOnceAndTheFarmersSpeedOnlyTheAnimation) {
    Worker a = MakeWorker<AiCollectingController>(PlayerType::BottleProvider);
    Worker b = MakeWorker<AiCollectingController>(PlayerType::BottleProvider, {3, 0, -6});
    auto* animator = a.carrier.object->AddComponent<engine::Animator>();
    auto* animation = a.carrier.object->AddComponent<AnimatorController>();
    animation->animator = animator;
    a.helper->animatorController = animation;
    // Indexed by the farmer's speed level: 1.0 at level 0 and 1.5 at level 1.
    a.helper->animatorSpeed = {1.0f, 1.5f};
    Frame();
    EXPECT_FLOAT_EQ(a.agent->speed(), 3);
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);

    // UpgradeCompleted is the notice that a level has changed. No frame runs between it and the
    // checks, so the new speed must be set inside that call.
    scene.upgrades->IncreaseUpgradeLevel(UpgradeName::HelperSpeed);
    scene.upgrades->UpgradeCompleted();
    EXPECT_FLOAT_EQ(a.agent->speed(), 4.5f) << "on the same frame";
    EXPECT_FLOAT_EQ(b.agent->speed(), 4.5f);

    // The farmer's speed leaves the agent at 4.5 and moves the animation to its second entry.
    scene.upgrades->IncreaseUpgradeLevel(UpgradeName::PlayerSpeed);
    scene.upgrades->UpgradeCompleted();
    EXPECT_FLOAT_EQ(a.agent->speed(), 4.5f);
    EXPECT_FLOAT_EQ(animator->speed, 1.5f);
}

TEST_F(WorkerTest, TheFollowingAgentWalksWhereTheGroundIsTappedAndDrawsItsPath) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({2, 0.5f, 2});
    // The wall covers z from -1 to 5 at x = 2. The straight way from the start at the origin to
    // the tap at (4, 2) crosses x = 2 at z = 1, so the agent has to go round an end.
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 1, 6});
    GameObject* go = GameObject::Create("Tester");
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    auto* tester = go->AddComponent<FollowingAgent>();
    tester->myAgent = agent;
    tester->clickMarker = GameObject::Create("Marker");
    tester->myLineRenderer = GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
    Frame();
    EXPECT_EQ(tester->myLineRenderer->positionCount(), 0);

    // A tap on the ground beyond the wall, where the main camera sees it.
    const Vector3 spot{4, 0, 2};
    Vector3 screen = engine::Camera::main()->WorldToScreenPoint(spot);
    // The press has to be in place before the frame runs, so that the tester sees it during that
    // frame; it is let go afterwards.
    engine::InputFeed::PointerDown(screen.x, screen.y);
    Frame();
    engine::InputFeed::PointerUp(screen.x, screen.y);
    EXPECT_LT(Flat(agent->destination(), spot), 0.05f);
    EXPECT_LT(Flat(tester->clickMarker->transform()->position(), spot), 0.05f);
    ASSERT_GE(tester->myLineRenderer->positionCount(), 3) << "round the wall: a corner between start and end";
    EXPECT_EQ(tester->myLineRenderer->positions(), agent->pathCorners());
    Seconds(6);
    EXPECT_LT(Flat(go->transform()->position(), spot), 0.05f);
}

}  // namespace
