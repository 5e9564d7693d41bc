// Animal pens: buying and choosing the animal, the trough, eating one portion at a time into the
// collection spot, the spot's pulls and its saved products.
#include <cstdint>

#include "carry_scene.h"
#include "game/production/all_animal_setups.h"
#include "game/production/animal_food_setup_controller.h"
#include "game/production/animal_food_trigger.h"
#include "game/production/animal_script.h"
#include "game/production/food_collect_trigger.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using engine::GameObject;
using engine::PrefStore;
using engine::Vector3;
using game_test::Carrier;
using Type = ProductScript::Type;

namespace {

// Handles to one pen and its parts, filled in by MakePen and its helpers and read by the tests.
// The pointers own nothing and belong to the current scene, so a Pen must not be used after
// StartOver has unloaded that scene; a new one is built instead.
struct Pen {
    AnimalFoodSetupController* pen = nullptr;
    AnimalFoodTrigger* trough = nullptr;
    FoodCollectTrigger* spot = nullptr;
    GameObject* portionLook = nullptr;  // the trough's portion template for plain grass
    GameObject* timer = nullptr;        // the eating timer's holder
    GameObject* troughFull = nullptr;
    engine::Text* troughCount = nullptr;
    GameObject* spotFull = nullptr;

    // A product counts as soon as it is in foods, even while it is still on its way to its slot.
    // Tests that compare positions therefore wait longer than bottleReachingTime first.
    int products() const { return static_cast<int>(spot->foods.size()); }
    // The portion being eaten has already left this number: with 2 in the trough, it reads 1 one
    // frame later.
    int portions() const { return trough->resourceAvailable; }
};

// Builds a whole pen in code and runs it through saved values and simulated time. MakePen gives a
// pen in whatever state the saved keys describe, OpenPen writes the keys of a bought pen first,
// and StartOver replaces the scene between the cases of a table.
class AnimalPenTest : public game_test::CarryTest {
protected:
    // Every saved value of the pen is stored under a prefix followed by this id. It has to match
    // the object name and ID that MakePen sets, or OpenPen would write keys the pen does not read.
    static constexpr const char* kPenId = "CowPen10";  // name + ID 1 + farm 0
    // Trough and spot are 12 apart and their volumes only 2 wide (x from -7 to -5 and from 5 to
    // 7), so a farmer placed at one of them is never inside the other.
    static constexpr Vector3 kTroughAt{-6, 0, 0};
    static constexpr Vector3 kSpotAt{6, 0, 0};

    // AllAnimalSetups has to exist before a pen opens, because the opened pen's trough and spot
    // end up in its lists. The two product templates are made only here: StartOver does not
    // rebuild them, yet later pens use them again.
    void SetUp() override {
        CarryTest::SetUp();
        Make<AllAnimalSetups>("AllAnimalSetups");
        milk = Product("Milk", Type::milkBottle);
        egg = Product("Egg", Type::egg);
    }

    GameObject* Product(const std::string& name, Type type) {
        GameObject* go = TemplateObject(name);
        go->AddComponent<ProductScript>()->type = type;
        return go;
    }
    static engine::Text* Label(const std::string& name, engine::Transform* parent) {
        return GameObject::Create(name, parent)->AddComponent<engine::Text>();
    }

    // A pen "CowPen" (ID 1) under "Barnyard": a cow (index 0) and a hen (index 1), its zone, the
    // trough at kTroughAt and the spot with 20 slots at kSpotAt. Woken by the next frame.
    Pen MakePen(bool flowerMachine = false) {
        Pen p;
        GameObject* yard = GameObject::Create("Barnyard");
        // The pen is put together while inactive and switched on as the last step, so its
        // components do not wake up with half of their references still empty.
        GameObject* go = Inactive("CowPen", yard->transform());
        go->AddComponent<UnlockingDependencies>();
        p.pen = go->AddComponent<AnimalFoodSetupController>();
        p.pen->ID = 1;
        p.pen->unlockAmount = 50;
        GameObject* inside = GameObject::Create("Inside", go->transform());
        p.pen->animalSetupGb = inside;
        // The order is part of the saved game: MyLevelno_ holds an index into allAnimals, and the
        // same index picks the product in the spot's foodPrefabs, so 0 is cow and milk, 1 is hen
        // and egg.
        for (const char* name : {"Cow", "Hen"}) {
            GameObject* model = GameObject::Create(name, inside->transform());
            GameObject* body = GameObject::Create("Body", model->transform());
            // The script sits on a child of the model, not on the model itself, so the pen has to
            // search the children to hand it to the trough.
            if (std::string(name) == "Cow")
                body->AddComponent<CowScript>();
            else
                body->AddComponent<AnimalScript>();
            p.pen->allAnimals.emplace_back(model);
        }
        GameObject* gate = GameObject::Create("Gate", go->transform());
        // The gate starts at scale zero, so a restored pen showing it at full scale proves that
        // the end pose was applied.
        gate->transform()->SetLocalScale({0, 0, 0});
        p.pen->animatingGbs = {gate};
        p.pen->unlockParticles = Inactive("Particles", go->transform());
        p.pen->selectionCanvas = Inactive("AnimalPanel", go->transform());
        p.pen->animalUnlockTrigger = Zone("PenZone", go);
        MakeTrough(p, go, flowerMachine);
        MakeSpot(p, go);
        go->SetActive(true);
        return p;
    }

    // Adds the trough to a pen that is still inactive. A FlowerMachine is held through the same
    // AnimalFoodTrigger pointer, so the rest of the setup and the tests treat both alike.
    void MakeTrough(Pen& p, GameObject* pen, bool flowerMachine) {
        GameObject* go = Inactive("Trough", pen->transform());
        go->transform()->SetPosition(kTroughAt);
        auto* volume = go->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({2, 2, 2});
        p.trough = flowerMachine ? go->AddComponent<FlowerMachine>() : go->AddComponent<AnimalFoodTrigger>();
        GameObject* tray = GameObject::Create("Tray", go->transform());
        p.portionLook = Inactive("PortionLook", tray->transform());
        p.portionLook->transform()->SetLocalPosition({0.2f, 0, -0.1f});
        // A bundle's levelNo is the index into this list. With one look at index 0 the trough
        // accepts plain grass only, which is what MakeItem bundles count as unless a test changes
        // their levelNo.
        p.trough->foodPrefabs = {p.portionLook};
        p.timer = Inactive("Timer", go->transform());
        p.trough->timerImage = GameObject::Create("Fill", p.timer->transform())->AddComponent<engine::Image>();
        p.troughCount = Label("Count", go->transform());
        p.trough->capacityText = p.troughCount;
        p.troughFull = Inactive("Max", go->transform());
        p.trough->maxText = p.troughFull;
        p.pen->animalFoodTrigger = p.trough;
    }

    // Adds the collection spot to the inactive pen. Its capacity is the number of slots made here,
    // so the 20 in the loop and the 20 used by the tests have to change together.
    void MakeSpot(Pen& p, GameObject* pen) {
        GameObject* go = Inactive("Spot", pen->transform());
        go->SetTag(FoodCollectTrigger::kTag);
        go->transform()->SetPosition(kSpotAt);
        auto* volume = go->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({2, 2, 2});
        p.spot = go->AddComponent<FoodCollectTrigger>();
        // Same order as allAnimals: the chosen animal's index selects the product.
        p.spot->foodPrefabs = {milk, egg};
        p.spot->instantiatePos = GameObject::Create("From", go->transform())->transform();
        p.spot->bottleReachingTime = 0.3f;
        for (int i = 0; i < 20; ++i) {
            auto* slot = GameObject::Create("Slot" + std::to_string(i), go->transform())->transform();
            // Five columns, 0.4 apart, in four rows: slot 7 is column 2 of row 1, at (0.8, 0,
            // 0.4). No two slots share a place, so a position check tells exactly which slot a
            // product went to.
            slot->SetLocalPosition({static_cast<float>(i % 5) * 0.4f, 0, static_cast<float>(i / 5) * 0.4f});
            p.spot->foodLocations.emplace_back(slot);
        }
        p.spotFull = Inactive("Max", go->transform());
        p.spot->maxText = p.spotFull;
        p.spot->capacityText = Label("Count", go->transform());
        p.spot->baseParent = GameObject::Create("Base", go->transform())->transform();
        p.pen->foodCollectTrigger = p.spot;
    }

    // A pen bought earlier with animal `animal`, `onSpot` products saved on its spot.
    Pen OpenPen(int animal = 0, int onSpot = 0, bool flowerMachine = false) {
        // The keys are written before the pen is built, because it reads them when it wakes in the
        // Frame below. Written afterwards, they would leave it locked.
        PrefStore::SetInt(std::string("unlock_") + kPenId, 1);
        PrefStore::SetInt(std::string("MyLevelno_") + kPenId, animal);
        // With nothing on the spot the key stays absent, as it is for a pen that has never
        // produced.
        if (onSpot > 0) PrefStore::SetInt(std::string("CowMilkSaved") + kPenId, onSpot);
        Pen p = MakePen(flowerMachine);
        Frame();
        return p;
    }

    // Puts portions in the trough as if they had been fed.
    static void FillTrough(const Pen& p, int portions) {
        // The list and the counter grow together, since the trough uses both. Nothing is saved
        // here, so CowFoodSaved stays absent until the trough itself accepts or eats something.
        // The copies come from an inactive template and start inactive; showing them is left to
        // the trough's own layout.
        for (int i = 0; i < portions; ++i) {
            p.trough->grassBundles.emplace_back(engine::Instantiate(p.portionLook, p.portionLook->transform()->parent()));
            ++p.trough->resourceAvailable;
        }
    }

    // The farmer with `bundles` grass bundles, standing at `at`.
    Carrier FarmerWithGrass(int bundles, Vector3 at) {
        Carrier farmer = MakeFarmer(true);
        TakeTheStickAway();
        for (int i = 0; i < bundles; ++i) farmer.stack->AddGrass(MakeItem(Type::grass));
        // The bundles get their time to settle on the stack before he is moved, so it does not eat
        // into the time a test then allows for feeding.
        Seconds(0.6f);
        farmer.object->transform()->SetPosition(at);
        return farmer;
    }

    // The level again: a restart keeps the saved game, a fresh install does not.
    void StartOver(bool freshInstall) {
        // The order matters: the old scene goes first, then the saved values, and only then is the
        // new scene built. Clearing the values later could let the new scene start from the old
        // game. AllAnimalSetups is part of the scene and has to be made again, as in SetUp.
        engine::Engine::Get().UnloadSceneObjects();
        if (freshInstall) PrefStore::DeleteAll();
        Frame();
        scene = game_test::LevelScene::Build();
        Make<AllAnimalSetups>("AllAnimalSetups");
    }

    // The zone starts inactive, so finding it active on a locked pen shows that the pen switched
    // it on.
    static CashUnlockSystem* Zone(const std::string& name, GameObject* pen) {
        return Inactive(name, pen->transform())->AddComponent<CashUnlockSystem>();
    }

    // The fallback of -1 separates a key that was never written from a saved 0, which is a valid
    // count and a valid animal index.
    static int SavedInt(const std::string& prefix) { return PrefStore::GetInt(prefix + kPenId, -1); }

    GameObject* milk = nullptr;
    GameObject* egg = nullptr;
};

// ---------------------------------------------------------------- buying and choosing

TEST_F(AnimalPenTest, ALockedPenShowsOnlyItsZoneAndSeedsItsPriceOnce) {
    Pen p = MakePen();
    Frame();
    EXPECT_FALSE(p.pen->IsUnlocked());
    EXPECT_FALSE(p.pen->animalSetupGb->activeSelf());
    EXPECT_FALSE(p.trough->gameObject()->activeSelf());
    EXPECT_FALSE(p.spot->gameObject()->activeSelf());
    EXPECT_TRUE(p.pen->animalUnlockTrigger->gameObject()->activeSelf());
    EXPECT_EQ(p.pen->animalUnlockTrigger->ID, 1);
    EXPECT_EQ(p.pen->animalUnlockTrigger->unlockAmount, 50);
    EXPECT_EQ(SavedInt("price_"), 50);
    EXPECT_EQ(SavedInt("firstTime"), 1);

    PrefStore::SetInt(std::string("price_") + kPenId, 20);  // a later price is kept
    // Initialising a second time must not write the price again: unlockAmount is still 50, so a
    // repeated seeding would turn the 20 back into 50 and lose what was already paid.
    p.pen->Init();
    EXPECT_EQ(SavedInt("price_"), 20);
}

// Buying and choosing are saved separately: SetUnlocked writes unlock_, SelectCow writes
// MyLevelno_. Trough and spot stay off between the two steps, and the restart at the end has to
// rebuild the open pen from those two keys alone.
TEST_F(AnimalPenTest, BuyingOpensThePanelAndTheChoiceOpensThePenForGood) {
    MakeFarmer(true);  // the choice pushes him away from the pen
    Pen p = MakePen();
    Frame();
    p.pen->SetUnlocked();  // the zone's unlock action
    EXPECT_TRUE(p.pen->selectionCanvas->activeSelf());
    EXPECT_TRUE(p.pen->unlockParticles->activeSelf());
    EXPECT_EQ(SavedInt("unlock_"), 1);
    EXPECT_FALSE(p.trough->gameObject()->activeSelf()) << "nothing works before an animal is chosen";

    p.pen->SelectCow(1);
    EXPECT_FALSE(p.pen->selectionCanvas->activeSelf());
    EXPECT_EQ(SavedInt("MyLevelno_"), 1);
    EXPECT_TRUE(p.trough->gameObject()->activeSelf());
    EXPECT_TRUE(p.spot->gameObject()->activeSelf());
    EXPECT_FALSE(p.pen->animalUnlockTrigger->gameObject()->activeSelf());
    EXPECT_FALSE(p.pen->allAnimals[0]->activeSelf());
    EXPECT_TRUE(p.pen->allAnimals[1]->activeSelf());
    // The trough works with the script of the chosen animal only, so it has to be the hen's and
    // not that of the hidden cow.
    EXPECT_EQ(p.trough->animalScript.get(), p.pen->allAnimals[1]->GetComponentInChildren<AnimalScript>());
    EXPECT_EQ(AllAnimalSetups::instance->animalFoodTriggers.size(), 1u);
    EXPECT_EQ(AllAnimalSetups::instance->foodCollectTriggers.size(), 1u);

    // A restart restores the open pen with its animal, the gate in its end pose.
    StartOver(false);
    // The first Pen's pointers went with the old scene, so everything from here on is checked
    // through the new one.
    Pen again = MakePen();
    Frame();
    EXPECT_TRUE(again.pen->IsUnlocked());
    EXPECT_TRUE(again.trough->gameObject()->activeSelf());
    EXPECT_TRUE(again.pen->allAnimals[1]->activeSelf());
    EXPECT_FALSE(again.pen->allAnimals[0]->activeSelf());
    EXPECT_EQ(again.pen->animatingGbs[0]->transform()->localScale(), (Vector3{1, 1, 1}));
    EXPECT_FALSE(again.pen->selectionCanvas->activeSelf());
    EXPECT_TRUE(again.pen->animalUnlockTrigger->gameObject()->activeSelf()) << "the zone shows its own bought state";
}

TEST_F(AnimalPenTest, TheAdChoiceWithoutARewardShowsThePanelAgain) {
    Pen p = MakePen();
    Frame();
    p.pen->SetUnlocked();
    p.pen->SelectCowAd(1);  // no ad network here: the request answers "no reward" at once
    EXPECT_TRUE(p.pen->selectionCanvas->activeSelf()) << "the bought pen can still get its animal";
    // The key has to be absent, not 0: index 0 is the cow, so a stored 0 would read as a choice
    // after a restart.
    EXPECT_FALSE(PrefStore::HasKey(std::string("MyLevelno_") + kPenId));
    EXPECT_FALSE(p.trough->gameObject()->activeSelf());
    // The purchase is already saved, but the pen counts as unlocked only once an animal is chosen
    // as well.
    EXPECT_FALSE(p.pen->IsUnlocked());

    // Delivers the ad's answer directly, this time with the reward, which has to end in the same
    // state as a plain SelectCow(1).
    p.pen->CowAdResult(1, true);
    EXPECT_FALSE(p.pen->selectionCanvas->activeSelf());
    EXPECT_EQ(SavedInt("MyLevelno_"), 1);
    EXPECT_TRUE(p.trough->gameObject()->activeSelf());
}

// ---------------------------------------------------------------- the trough

TEST_F(AnimalPenTest, TheTroughTakesBundlesOneByOneUpToItsCapacity) {
    struct Case {
        int inTrough, carried, accepted;
    };
    // The trough holds 18: a full one takes nothing, 17 leaves room for one of the three bundles
    // and the other two stay on the farmer, and an empty one takes all three.
    for (Case c : {Case{18, 3, 0}, Case{17, 3, 1}, Case{0, 3, 3}}) {
        SCOPED_TRACE(c.inTrough);
        Pen p = OpenPen(0, 20);  // a full spot: nothing is eaten meanwhile
        FillTrough(p, c.inTrough);
        Carrier farmer = FarmerWithGrass(c.carried, kTroughAt);
        Seconds(1);
        EXPECT_EQ(p.portions(), c.inTrough + c.accepted);
        EXPECT_EQ(farmer.bundles(), c.carried - c.accepted);
        // FillTrough does not save, so the key exists only if the trough accepted a bundle, and it
        // then holds the whole content, 18 in the second case.
        EXPECT_EQ(SavedInt("CowFoodSaved"), c.accepted > 0 ? p.portions() : -1);
        EXPECT_EQ(p.troughCount->text, std::to_string(p.portions()) + "/18");
        EXPECT_EQ(p.troughFull->activeSelf(), p.portions() >= 18);
        // A fresh install, because the food saved in this case would otherwise be restored into
        // the next case's trough.
        StartOver(true);
    }
}

// A trough takes only the kinds it has a portion look for: fish food stays off a grass eater and
// grass off the fish, with the carrier, instead of being refused with an error every step.
TEST_F(AnimalPenTest, BundlesOfAKindTheTroughHasNoPortionForStayWithTheCarrier) {
    struct Case {
        const char* what;
        int32_t kind;  // the carried bundles' levelNo
        int accepted;
    };
    const Case cases[] = {
        {"its own kind", 0, 3},
        {"a kind past the end of the looks (fish food at a cow)", 3, 0},
        {"a kind whose look is empty (grass at the fish)", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pen p = OpenPen(0, 20);
        // Index 0 has a look, index 1 is an empty entry and index 3 lies past the end, so the
        // three cases cover a valid look and both ways of having none.
        p.trough->foodPrefabs = {p.portionLook, {}};
        Carrier farmer = MakeFarmer(true);
        TakeTheStickAway();
        // Not FarmerWithGrass, because the kind has to be set on each bundle before it goes onto
        // the stack.
        for (int i = 0; i < 3; ++i) {
            ProductScript* bundle = MakeItem(Type::grass);
            bundle->levelNo = c.kind;
            farmer.stack->AddGrass(bundle);
        }
        Seconds(0.6f);
        farmer.object->transform()->SetPosition(kTroughAt);
        Seconds(1);
        EXPECT_EQ(p.portions(), c.accepted);
        EXPECT_EQ(farmer.bundles(), 3 - c.accepted);
        StartOver(true);
    }
}

TEST_F(AnimalPenTest, PortionsStackInTheTroughByIndex) {
    Pen p = OpenPen(0, 20);
    FillTrough(p, 3);
    // Moves the third portion far off its layer. The layout has to bring back only the height, 2 *
    // 0.1 = 0.2, and leave the sideways offset alone.
    p.trough->grassBundles[2]->transform()->SetLocalPosition({0.5f, 7, 0.25f});
    Seconds(0.05f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(p.trough->grassBundles[static_cast<size_t>(i)]->activeSelf());
        EXPECT_FLOAT_EQ(p.trough->grassBundles[static_cast<size_t>(i)]->transform()->localPosition().y, 0.1f * static_cast<float>(i));
    }
    EXPECT_EQ(p.trough->grassBundles[2]->transform()->localPosition(), (Vector3{0.5f, 0.2f, 0.25f})) << "x and z kept";
}

// Text, visibility and height are set to values an ordinary trough would overwrite: it would write
// "3/18", show the bundles and put the second one at height 0.1.
TEST_F(AnimalPenTest, AFlowerMachineLaysOutNothing) {
    Pen p = OpenPen(0, 20, true);
    p.troughCount->text = "untouched";
    FillTrough(p, 3);
    p.trough->grassBundles[1]->transform()->SetLocalPosition({0, 5, 0});
    Seconds(0.1f);
    EXPECT_EQ(p.troughCount->text, "untouched");
    EXPECT_FALSE(p.trough->grassBundles[0]->activeSelf());
    EXPECT_FLOAT_EQ(p.trough->grassBundles[1]->transform()->localPosition().y, 5);
}

TEST_F(AnimalPenTest, UpgradeTimeTakesAPortionDownToATenthOfASecond) {
    Pen p = OpenPen();
    EXPECT_FLOAT_EQ(p.trough->timeToFinishFood(), 1.0f);
    // Eighteen upgrades take the time from 1.0 s to 0.1 s, 0.05 s each on average. The nineteenth
    // must change nothing, or the time would run towards zero. The comparison has a tolerance
    // because the repeated float steps add up rounding.
    for (int i = 0; i < 18; ++i) p.trough->UpgradeTime();
    EXPECT_NEAR(p.trough->timeToFinishFood(), 0.1f, 1e-5f);
    p.trough->UpgradeTime();
    EXPECT_NEAR(p.trough->timeToFinishFood(), 0.1f, 1e-5f);
    // The key carries the trough's object name as well as the pen id, so renaming the object in
    // MakeTrough changes it.
    EXPECT_NEAR(PrefStore::GetFloat(std::string("Time_Trough") + kPenId), 0.1f, 1e-5f);
}

// ---------------------------------------------------------------- eating

TEST_F(AnimalPenTest, EachPortionBecomesOneProductOfThePensAnimalAfterTheFoodTime) {
    Pen p = OpenPen(1);  // a hen: eggs
    FillTrough(p, 2);
    Frame();
    EXPECT_EQ(p.portions(), 1) << "the newest portion is being eaten";
    EXPECT_TRUE(p.timer->activeSelf());
    EXPECT_EQ(p.products(), 0);
    // Just over the food time of 1 s. The first portion becomes a product and the second is taken
    // up straight away, so portions() is already 0 while only one product exists.
    Seconds(1.05f);
    EXPECT_EQ(p.products(), 1);
    EXPECT_EQ(p.portions(), 0);
    Seconds(1.05f);
    EXPECT_EQ(p.products(), 2);
    EXPECT_FALSE(p.timer->activeSelf());
    EXPECT_EQ(SavedInt("CowMilkSaved"), 2);
    EXPECT_EQ(SavedInt("CowFoodSaved"), 0);
    // Longer than the 0.3 s a product needs to reach its slot, so the positions below are final.
    Seconds(0.4f);
    for (int i = 0; i < 2; ++i) {
        GameObject* product = p.spot->foods[static_cast<size_t>(i)].get();
        EXPECT_EQ(product->GetComponent<ProductScript>()->type, Type::egg);
        EXPECT_EQ(product->GetComponent<ProductScript>()->levelNo, 1);
        EXPECT_LT((product->transform()->position() - p.spot->foodLocations[static_cast<size_t>(i)]->position()).magnitude(), 1e-3f);
    }
}

// The spot starts with all 20 slots taken. Removing one product has to set off exactly one
// portion: 3 become 2, the spot goes from 19 back to 20, and eating stops again.
TEST_F(AnimalPenTest, AFullSpotPausesEatingUntilOneIsTaken) {
    Pen p = OpenPen(0, 20);
    FillTrough(p, 3);
    Seconds(3);
    EXPECT_EQ(p.portions(), 3) << "nothing is eaten, nothing lost";
    EXPECT_FALSE(p.timer->activeSelf());
    EXPECT_TRUE(p.spotFull->activeSelf());

    ProductScript* taken = p.spot->GetItemProductScript();
    EXPECT_EQ(taken->gameObject(), p.spot->foods.back().get()) << "the newest goes first";
    // Asking for the item above left it in foods; this call is what takes it out and makes room.
    p.spot->RemoveMilkBottle();
    Frame();
    EXPECT_FALSE(p.spotFull->activeSelf());
    EXPECT_EQ(p.portions(), 2);
    EXPECT_TRUE(p.timer->activeSelf());
    Seconds(1.05f);
    EXPECT_EQ(p.products(), 20);
    EXPECT_TRUE(p.spotFull->activeSelf());
}

TEST_F(AnimalPenTest, FedGrassEndsAsProductsOnTheFarmersStack) {
    Pen p = OpenPen();
    Carrier farmer = FarmerWithGrass(3, kTroughAt);
    // Portions are eaten one after another, so three need 3 s, and the remaining second covers
    // handing the bundles over.
    Seconds(4);
    EXPECT_EQ(farmer.bundles(), 0);
    EXPECT_EQ(p.products(), 3);

    farmer.object->transform()->SetPosition(kSpotAt);
    Seconds(0.05f);
    EXPECT_EQ(farmer.products(), 1) << "the first pull is at once";
    // Later pulls are spaced out, but quickly enough that the other two products follow within
    // these 0.2 s.
    Seconds(0.2f);
    EXPECT_EQ(farmer.products(), 3);
    EXPECT_EQ(p.products(), 0);
    EXPECT_EQ(SavedInt("CowMilkSaved"), 0);
    EXPECT_EQ(farmer.stack->productStack[0]->type, Type::milkBottle);
    EXPECT_TRUE(p.spot->inTrigger);
}

// ---------------------------------------------------------------- saved products

TEST_F(AnimalPenTest, SavedProductsComeBackUpToTheSpotsCapacity) {
    struct Case {
        int saved, restored;
    };
    // A damaged count (the largest int) comes back as a full spot, without first spinning once per
    // unit while the scene loads.
    for (Case c : {Case{20, 20}, Case{25, 20}, Case{3, 3}, Case{INT32_MAX, 20}}) {
        SCOPED_TRACE(c.saved);
        Pen p = OpenPen(0, c.saved);
        EXPECT_EQ(p.products(), c.restored);
        EXPECT_EQ(p.spot->counter, c.restored);
        EXPECT_EQ(SavedInt("CowMilkSaved"), c.restored);
        Seconds(0.4f);
        GameObject* last = p.spot->foods.back().get();
        // Products fill the slots in order, so the newest of n lies in slot n - 1: with 3
        // restored, that is slot 2.
        EXPECT_LT((last->transform()->position() - p.spot->foodLocations[static_cast<size_t>(c.restored - 1)]->position()).magnitude(), 1e-3f);
        StartOver(true);
    }
}

// The grass in a trough is the player's: a restart finds it there again, up to the capacity.
TEST_F(AnimalPenTest, TheTroughKeepsItsPortionsThroughARestart) {
    struct Case {
        int saved, restored;
    };
    for (Case c : {Case{5, 5}, Case{30, 18}, Case{0, 0}}) {
        SCOPED_TRACE(c.saved);
        // Set before OpenPen, because the trough reads it on waking. A saved 30 is cut to the
        // capacity of 18 and saved again as 18.
        PrefStore::SetInt(std::string("CowFoodSaved") + kPenId, c.saved);
        Pen p = OpenPen(0, 20);  // a full spot: nothing is eaten
        EXPECT_EQ(p.portions(), c.restored);
        EXPECT_EQ(p.trough->grassBundles.size(), static_cast<size_t>(c.restored));
        EXPECT_EQ(SavedInt("CowFoodSaved"), c.saved == 0 ? 0 : c.restored);
        StartOver(true);
    }
}

}  // namespace
