// Factories: the pipeline limit, the countdown, the conveyor and the jump onto the output table,
// the slots of the areas that fed it, the saved pipeline, the output index, and the pull from the
// table.
#include "game/production/factory.h"

#include <algorithm>
#include <string>
#include <vector>

#include "carry_scene.h"
#include "game/core/saved_keys.h"
#include "game/production/all_factory_manager.h"
#include "game/production/factory_in_trigger.h"
#include "game/production/factory_out_trigger.h"
#include "game/production/factory_setup.h"
#include "game/selling/rack.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image.h"
#include "selling_fixture.h"

using engine::GameObject;
using engine::Vector3;
using Type = ProductScript::Type;
using FactoryType = FactorySetup::FactoryType;

namespace {

// Build does not set this time; the machine takes it from its own default. The waits below are
// computed from it, so the two must stay equal.
constexpr float kPrepare = 1.0f;  // the saved default of timeToPrepare
// Build writes this into moveDuration, so the ride takes as long as the tests assume.
constexpr float kConveyor = 2.0f;

// A site with its machine: an input area of six slots, a three-slot output table 1 apart along x,
// a countdown image, and one output template per variant (six for bouquets).
struct Plant {
    FactorySetup* site = nullptr;
    Factory* factory = nullptr;
    FactoryInTrigger* input = nullptr;
    FactoryOutTrigger* output = nullptr;
    GameObject* maxText = nullptr;
    // The tests read the fill here, but it is the parent object that is shown and hidden.
    engine::Image* countdown = nullptr;
};

// The tests share one path: Build makes a working machine, Deliver fills an area in one go,
// RunPipeline lets time pass, and PopItem2 stands in for someone taking a product. Occupied and
// Named then show which slots and objects are left.
class FactoryTest : public game_test::SellingTest {
protected:
    Plant Build(FactoryType kind = FactoryType::IceCream, int32_t variant = 0, int capacity = 3) {
        Plant p;
        // The whole plant hangs under an inactive site, so no component wakes until its
        // references, capacity and variant are in place.
        GameObject* siteObject = Inactive("IceSite");
        p.site = siteObject->AddComponent<FactorySetup>();
        p.site->factoryType = kind;
        p.site->ID = 1;
        p.site->SetLevelno(variant);
        p.site->_cashUnlockSystem = GameObject::Create("IceZone", siteObject->transform())->AddComponent<CashUnlockSystem>();
        GameObject* machine = GameObject::Create("IceFactory", siteObject->transform());
        p.factory = machine->AddComponent<IceCreamFactory>();
        p.factory->capacity = capacity;
        p.factory->moveDuration = kConveyor;
        auto point = [&](const std::string& name, Vector3 at) {
            GameObject* go = GameObject::Create(name, machine->transform());
            go->transform()->SetPosition(at);
            return go->transform();
        };
        p.factory->instantiatePos = point("Start", {0, 1, 0});
        // Start and end lie 4 apart along z, so a product's z tells how far it has ridden: 2 is
        // half way.
        p.factory->targetPos = point("End", {0, 1, 4});
        p.factory->jumpPoint = point("Jump", {0, 1, 5});
        p.factory->itemEntryPoint = point("Entry", {0, 1, -1});
        for (int i = 0; i < 3; ++i) p.factory->posRef.emplace_back(point("TableSlot" + std::to_string(i), {static_cast<float>(i), 1, 6}));
        for (int i = 0; i < (kind == FactoryType::Bouquets ? 6 : 2); ++i) {
            GameObject* prefab = TemplateObject("Output" + std::to_string(i));
            auto* product = prefab->AddComponent<ProductScript>();
            product->type = kind == FactoryType::Bouquets ? Type::Bouquet : Type::iceCream;
            product->cashBundlesInfo = {1, 2, 3};
            p.factory->itemPrefabs.emplace_back(prefab);
        }
        GameObject* display = GameObject::Create("Countdown", machine->transform());
        p.countdown = GameObject::Create("Fill", display->transform())->AddComponent<engine::Image>();
        p.factory->timerImage = p.countdown;

        GameObject* inputObject = GameObject::Create("Input", machine->transform());
        p.input = inputObject->AddComponent<FactoryInTrigger>();
        p.input->_AreaType = DropAreaType::Factory;
        p.input->type = Type::milkBottle;
        // Six slots against a default pipeline limit of three let a test deliver five bottles and
        // see two of them wait.
        p.input->capacity = 6;
        p.input->defaultPositionToDrop = inputObject->transform();
        p.factory->factoryInTrigger = p.input;

        GameObject* table = GameObject::Create("Table", machine->transform());
        table->SetTag(FactoryOutTrigger::kTag);
        table->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        p.output = table->AddComponent<FactoryOutTrigger>();
        p.maxText = GameObject::Create("Max", table->transform());
        p.output->maxText = p.maxText;
        p.factory->factoryOutTrigger = p.output;
        siteObject->SetActive(true);
        Frame();  // slots built, the machine registered
        return p;
    }

    // Live products of that name, hidden ones too.
    static std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> found;
        for (ProductScript* p : engine::FindObjectsOfType<ProductScript>(true))
            if (p->gameObject()->name() == name) found.push_back(p->gameObject());
        return found;
    }
    // No frame passes between the items, so the tests can count their seconds from one common
    // delivery moment.
    static void Deliver(DropArea* area, int count) {
        for (int i = 0; i < count; ++i) area->AddItem(Item(Type::milkBottle, 1));
    }
    // A free slot stays in the list as an empty entry, so the size of the list would not tell how
    // many are taken.
    static int Occupied(const DropArea* area) {
        int n = 0;
        for (const auto& item : area->items) n += item ? 1 : 0;
        return n;
    }
    // Long enough for every input that can start to reach the table.
    static void RunPipeline(int inputs) { Seconds(kPrepare * static_cast<float>(inputs + 1) + kConveyor + 1.5f); }
};

TEST_F(FactoryTest, CapacityThreeTakesThreeOfFiveAndTheFourthStartsWhenAProductIsTaken) {
    Plant p = Build();
    Deliver(p.input, 5);
    RunPipeline(3);
    // The two counters cover different stretches: current rises when an input starts its countdown
    // and current2 when a product reaches the table. They agree here because nothing is left in
    // between.
    EXPECT_EQ(p.factory->current, 3);
    EXPECT_EQ(p.factory->current2, 3);
    EXPECT_EQ(p.factory->waitingCount(), 2);
    EXPECT_FALSE(p.factory->processing()) << "nothing can start: the routine ends";
    EXPECT_EQ(Occupied(p.input), 5) << "slots stay taken until products leave the table";

    // Taking one product lowers both counters, frees one input slot and restarts the routine, all
    // within the call, so the checks below need no frame.
    p.factory->PopItem2();
    EXPECT_EQ(Occupied(p.input), 4);
    EXPECT_TRUE(p.factory->processing()) << "a waiting input starts without a new delivery";
    RunPipeline(1);
    EXPECT_EQ(p.factory->waitingCount(), 1);
    EXPECT_EQ(p.factory->current, 3);
    EXPECT_EQ(p.factory->current2, 3);
}

TEST_F(FactoryTest, CountdownRunsOverOneInputAtATimeAndHides) {
    Plant p = Build();
    GameObject* display = p.countdown->transform()->parent()->gameObject();
    EXPECT_FALSE(display->activeSelf());
    Deliver(p.input, 2);
    struct Moment {
        float at;  // seconds after the delivery
        bool shown;
        float fill;
        int current;
    };
    // With 1 s per step, the first input counts down from 1 s to 2 s and the second from 2 s to 3
    // s, the fill falling from 1 to 0 each time. So 1.5 s shows 0.5 and 2.25 s shows 0.75. The
    // count stays at 2 afterwards because nothing is taken.
    const std::vector<Moment> moments = {
        {0.5f, false, 1.0f, 0},  // the first wait
        {1.5f, true, 0.5f, 1},   // the first input under the countdown
        {2.25f, true, 0.75f, 2}, // the second starts as the first ends
        {3.5f, false, 0.0f, 2},  // nothing left to start
    };
    float now = 0;
    for (const Moment& m : moments) {
        // The moments are absolute times, so only the difference is run; the rows must stay in
        // ascending order.
        Seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(display->activeSelf(), m.shown) << "at " << m.at;
        // While the display is hidden the fill is not checked, so the fill in those rows has no
        // effect.
        if (m.shown) {
            EXPECT_NEAR(p.countdown->fillAmount, m.fill, 0.05f) << "at " << m.at;
        }
        EXPECT_EQ(p.factory->current, m.current) << "at " << m.at;
    }
}

TEST_F(FactoryTest, OutputsRideTheConveyorThenJumpIntoTheNextTableSlotAndFillShowsMax) {
    Plant p = Build();
    Deliver(p.input, 3);
    // This is 3 s: the first product was made at 2 s and has ridden for one of its two seconds,
    // while the second is made just now.
    Seconds(2 * kPrepare + kConveyor / 2);
    ASSERT_EQ(p.factory->current2, 0);
    // The first output is half way along the conveyor, the second just made at its start.
    std::vector<float> along;
    for (GameObject* go : Named("Output0(Clone)")) along.push_back(go->transform()->position().z);
    ASSERT_EQ(along.size(), 2u);
    // The search promises no useful order, so the positions are sorted before they are matched to
    // the two products.
    std::sort(along.begin(), along.end());
    EXPECT_NEAR(along[0], 0.0f, 0.1f);
    EXPECT_NEAR(along[1], 2.0f, 0.1f);
    RunPipeline(3);
    // The list follows the order of the table slots, so the product at index i must rest on posRef
    // i.
    ASSERT_EQ(p.factory->generatedItems.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(Vector3::Distance(p.factory->generatedItems[i]->transform()->position(), p.factory->posRef[i]->position()), 0, 0.01f)
            << "output " << i;
    // Three products fill all three table slots, which brings up the label; one take and one frame
    // later it must be gone.
    EXPECT_TRUE(p.maxText->activeSelf());
    p.factory->PopItem2();
    Frame();
    EXPECT_FALSE(p.maxText->activeSelf());
}

TEST_F(FactoryTest, TakingFromAnEmptyTableChangesNothing) {
    Plant p = Build();
    // The counters must not drop below zero, or the pipeline would later admit more inputs than
    // its capacity.
    p.factory->PopItem2();
    EXPECT_EQ(p.factory->current, 0);
    EXPECT_EQ(p.factory->current2, 0);
    EXPECT_EQ(p.factory->GetItemProductScript(), nullptr);
}

TEST_F(FactoryTest, AFeedingRackHandsItsItemsToTheFactoryAndPaysNothing) {
    Plant p = Build();
    Rack* rack = MakeArea<Rack>({10, 0, 0}, Type::milkBottle, 4, {{0, 0, 1}});
    // With this flag and a factory set, the rack acts as a second input area: what is put on it
    // joins the factory's waiting inputs at once instead of being sold.
    rack->isIceCream = true;
    rack->factory = p.factory;
    rack->gameObject()->SetActive(true);
    Frame();
    Deliver(rack, 2);
    EXPECT_EQ(p.factory->waitingCount(), 2);
    RunPipeline(2);
    p.factory->PopItem2();
    p.factory->PopItem2();
    // A second passes so that cash appearing with a delay would be caught as well.
    Seconds(1);
    EXPECT_EQ(Occupied(rack), 0);
    EXPECT_TRUE(rack->mycashGenerator->cashObjects.empty());
}

// The input area delivers first, the rack last: each product taken frees the slot of the area its
// consumed input came from, not twice the rack's.
TEST_F(FactoryTest, EachProductTakenFreesTheSlotOfTheAreaItsInputCameFrom) {
    Plant p = Build();
    Rack* rack = MakeArea<Rack>({10, 0, 0}, Type::milkBottle, 4, {{0, 0, 1}});
    rack->isIceCream = true;
    rack->factory = p.factory;
    rack->gameObject()->SetActive(true);
    Frame();
    Deliver(p.input, 1);
    Deliver(rack, 1);
    RunPipeline(2);
    ASSERT_EQ(p.factory->current2, 2);
    // The table gives up its newest product first. That one was made from the rack's bottle,
    // delivered last, so the rack's slot is freed while the input area's stays taken.
    p.factory->PopItem2();
    EXPECT_EQ(Occupied(rack), 0);
    EXPECT_EQ(Occupied(p.input), 1);
    p.factory->PopItem2();
    EXPECT_EQ(Occupied(p.input), 0);
}

TEST_F(FactoryTest, ConsumedInputsAreGoneOnceTheirProductIsTaken) {
    Plant p = Build();
    Deliver(p.input, 3);
    RunPipeline(3);
    for (int i = 0; i < 3; ++i) p.factory->PopItem2();
    Frame();
    // Named also finds hidden objects, so a consumed bottle that was merely deactivated would fail
    // here. The frame before it lets pending destruction finish.
    EXPECT_TRUE(Named("Item").empty());
}

TEST_F(FactoryTest, GoodsInThePipelineComeBackOnTheTableAfterARestart) {
    struct Case {
        const char* name;
        float seconds;  // after delivering three
        int saved;
    };
    // An input counts as saved from the moment its countdown starts. At 1.5 s only the first has
    // started, so the two still waiting are not saved; by 5.5 s all three have.
    const std::vector<Case> cases = {
        {"one under the countdown", 1.5f, 1},
        {"one on the table, one riding, one under the countdown", 2 * kPrepare + kConveyor + 1.5f, 3},
        {"all on the table", 20, 3},
    };
    for (const Case& c : cases) {
        // Each case begins with an empty store, which then lives through the engine reset below
        // and is all that the second plant can restore from.
        engine::PrefStore::UseInMemory();
        {
            Plant p = Build();
            Deliver(p.input, 3);
            Seconds(c.seconds);
            EXPECT_EQ(engine::PrefStore::GetInt(SavedKeys::IceFactorySaved(p.site->MyId()), -1), c.saved) << c.name;
        }
        engine::Engine::Get().Reset();  // the game is killed
        // The reset removed the fixture's scene too, so it has to be rebuilt before another plant
        // is placed in it.
        scene = game_test::LevelScene::Build();
        Plant again = Build();
        // The goods are on the table as soon as Build returns, with no countdown or ride, even one
        // that was still under the countdown when the game ended.
        EXPECT_EQ(again.factory->current2, c.saved) << c.name;
        EXPECT_EQ(again.factory->current, c.saved) << c.name;
        ASSERT_NE(again.factory->GetItemProductScript(), nullptr) << c.name;
        EXPECT_EQ(again.factory->GetItemProductScript()->type, Type::iceCream) << c.name;
        for (int i = 0; i < c.saved; ++i) again.factory->PopItem2();
        // The fallback of -1 tells a written zero from a key that was never saved.
        EXPECT_EQ(engine::PrefStore::GetInt(SavedKeys::IceFactorySaved(again.site->MyId()), -1), 0) << c.name;
        engine::Engine::Get().Reset();
        scene = game_test::LevelScene::Build();
    }
}

TEST_F(FactoryTest, OutputTemplateAndLevelComeFromTheSitesVariant) {
    struct Case {
        FactoryType kind;
        int32_t variant;
        int32_t inputLevel;
        const char* expectedTemplate;
    };
    // Ice cream picks its template by the variant alone. The bouquet rows fit variant * 3 + input
    // level: 1 * 3 + 2 = 5 and 0 * 3 + 1 = 1. The input level differs from the variant in each
    // row, so mixing them up would show.
    const std::vector<Case> cases = {
        {FactoryType::IceCream, 1, 0, "Output1(Clone)"},
        {FactoryType::Bouquets, 1, 2, "Output5(Clone)"},
        {FactoryType::Bouquets, 0, 1, "Output1(Clone)"},
    };
    for (const Case& c : cases) {
        Plant p = Build(c.kind, c.variant);
        GameObject* input = Item(Type::milkBottle, 1);
        input->GetComponent<ProductScript>()->levelNo = c.inputLevel;
        p.input->AddItem(input);
        RunPipeline(1);
        ASSERT_EQ(p.factory->generatedItems.size(), 1u) << c.expectedTemplate;
        EXPECT_EQ(p.factory->generatedItems[0]->name(), c.expectedTemplate);
        EXPECT_EQ(p.factory->GetItemProductScript()->levelNo, c.variant) << "the site's variant, not the input's";
        engine::Engine::Get().Reset();
        // The plants share one site ID, so without a new store the product left on this table
        // would be restored into the next case's plant and upset its count of one.
        engine::PrefStore::UseInMemory();
        scene = game_test::LevelScene::Build();
    }
}

TEST_F(FactoryTest, UpgradeTimeLowersTheSavedTimeByStepsDownToATenth) {
    Plant p = Build();
    // Each upgrade takes off 0.05 s: 17 of them bring 1.0 down to 0.15, the next reaches the floor
    // of 0.1, and one more leaves it there.
    for (int i = 0; i < 17; ++i) p.factory->UpgradeTime();
    EXPECT_NEAR(p.factory->timeToPrepare(), 0.15f, 1e-4f);
    p.factory->UpgradeTime();
    EXPECT_NEAR(p.factory->timeToPrepare(), 0.1f, 1e-4f);
    p.factory->UpgradeTime();
    EXPECT_NEAR(p.factory->timeToPrepare(), 0.1f, 1e-4f);
    EXPECT_NEAR(engine::PrefStore::GetFloat(SavedKeys::TimeKey("IceFactory", p.site->MyId()), 0), 0.1f, 1e-4f);
}

TEST_F(FactoryTest, TheRegisterFindsTheFirstFactoryWithProducts) {
    // The manager has to exist before Build, whose frame lets the machine register itself. The
    // explicit AddFactory below is therefore a duplicate and must not add a second entry.
    auto* manager = GameObject::Create("AllFactoryManager")->AddComponent<AllFactoryManager>();
    Plant p = Build();
    manager->AddFactory(p.factory);
    EXPECT_EQ(manager->allFactory.size(), 1u) << "registered once";
    EXPECT_TRUE(manager->IsFactoriesEmpty());
    Deliver(p.input, 1);
    RunPipeline(1);
    EXPECT_FALSE(manager->IsFactoriesEmpty());
    EXPECT_EQ(manager->currentFactory.get(), p.factory);
}

// The pull is tested from the carrier's side, so this uses the carrying fixture and a bare factory
// with no site, input area or countdown.
class FactoryPullTest : public game_test::CarryTest {};

// The farmer stands at the table: every physics step asks for a pull, but products leave at the
// 0.07 s rhythm of one routine.
TEST_F(FactoryPullTest, StandingAtTheTablePullsOneProductPerBeat) {
    game_test::Carrier farmer = MakeFarmer();
    Frame();
    GameObject* machine = GameObject::Create("IceFactory");
    auto* factory = machine->AddComponent<Factory>();
    factory->capacity = 5;
    GameObject* table = GameObject::Create("Table", machine->transform());
    table->SetTag(FactoryOutTrigger::kTag);
    auto* volume = table->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    table->AddComponent<FactoryOutTrigger>();
    Frame();
    for (int i = 0; i < 5; ++i) {
        factory->PushItem2(MakeItem(Type::iceCream)->gameObject());
        // These products skip the pipeline, so current is raised by hand to match; each take
        // lowers it again, and it must end at zero.
        ++factory->current;
    }
    farmer.stack->OnTriggerEnter(volume);
    // No time passes between these calls, so repeated requests within one beat must still yield a
    // single product.
    for (int step = 0; step < 3; ++step) farmer.stack->OnTriggerStay(volume);
    EXPECT_EQ(farmer.products(), 1);
    // A tenth of a second spans one 0.07 s beat but not two (0.14 s), so exactly one more product
    // may move, whatever the extra requests ask for.
    Seconds(0.1f);
    for (int step = 0; step < 3; ++step) farmer.stack->OnTriggerStay(volume);
    EXPECT_EQ(farmer.products(), 2);
    // The three products left need about 0.21 s, well within this wait.
    Seconds(0.5f);
    EXPECT_EQ(farmer.products(), 5);
    EXPECT_EQ(factory->current, 0);
    EXPECT_EQ(farmer.stack->productStack.back()->type, Type::iceCream);
}

}  // namespace
