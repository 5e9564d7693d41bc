// Trucks at the loading bay: when a loaded truck leaves and the next one comes, the bounce on
// every payment, the farm's first truck with its cut-scene and the start that brings one at once,
// and a product that pays into a farm without a main cash pile.
#include "game/selling/truck_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "carry_scene.h"
#include "game/production/carton_script.h"
#include "game/core/saved_keys.h"
#include "game/selling/cash.h"
#include "game/selling/cash_genrator.h"
#include "game/selling/drop_able_area_manager.h"
#include "game/selling/truck_script.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"

using engine::GameObject;
using engine::Vector3;
using Type = ProductScript::Type;

namespace {

// SetUp provides the farm's cash pile, cameras and farmer. A test then calls Bay to build the
// loading bay and, where a waiting truck is needed, OpenTruck to bring one in. Loading is
// triggered by a direct collider call, so the farmer does not have to walk.
class TruckTest : public game_test::CarryTest {
protected:
    void SetUp() override {
        CarryTest::SetUp();
        GameObject::Create("Registry")->AddComponent<DropAbleAreaManager>();
        mainPile = Pile("MainPile");
        // Products delivered to a truck pay into this pile, which lets tests count its notes. One
        // test clears the link to see what a sale does without it.
        scene.economy->mainCashGenerator = mainPile;
        cameras = GameObject::Create("Cameras")->AddComponent<CameraManager>();
        cameras->followPlayerCam = GameObject::Create("FollowRig");
        cameras->truckLocation = GameObject::Create("TruckRig");
        // The truck view starts off while the follow rig stays on, the state the cut-scene test
        // expects before the view changes and after it returns.
        cameras->truckLocation->SetActive(false);
        farmer = MakeFarmer();
        Frame();
    }

    // A pile whose bundles are plain Cash objects.
    static CashGenrator* Pile(const std::string& name, bool starting = false) {
        auto* pile = GameObject::Create(name)->AddComponent<CashGenrator>();
        // The note is created as a template, so it serves as a source for bundles and is not
        // itself a note lying in the scene.
        pile->cashPrefab =
            engine::Engine::Get().CreateObject(name + "Note", nullptr, engine::SceneMembership::Template);
        pile->cashPrefab->AddComponent<Cash>();
        pile->isStartingScene = starting;
        pile->startBundles = 1;
        return pile;
    }

    // The bay: a milk truck of `slots` slots, made at z -20, loaded at 0, leaving for z 20.
    TruckManager* Bay(int slots) {
        // The truck is a template too: TrucksAlive reads 0 after Bay and Init when no first truck
        // was called, so the prefab itself is not counted.
        GameObject* truck = TemplateObject("Truck");
        auto* script = truck->AddComponent<TruckScript>();
        script->type = Type::milkBottle;
        script->canGenerateCash = true;
        GameObject* bed = GameObject::Create("Slots", truck->transform());
        // The number of slot children sets the truck's capacity. With 3 slots it is full after
        // three products, with 6 it still has room after two.
        for (int i = 0; i < slots; ++i) GameObject::Create("Slot" + std::to_string(i), bed->transform());
        script->positionParent = bed->transform();
        script->demandImage = Hidden("Bubble", truck);
        script->bottleImage = Hidden("Icon", truck);
        script->smilyImage = Hidden("Smiley", truck);
        // This collider is what Load hands to the farmer's stack. A departing truck loses it, so
        // tests take its absence as the sign that loading has ended.
        truck->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);

        auto* bay = GameObject::Create("Bay")->AddComponent<TruckManager>();
        bay->truckPrefab = truck;
        bay->instantiatePos = Point("Start", {0, 0, -20});
        bay->reachedPos = Point("Stop", {0, 0, 0});
        bay->exitPos = Point("Exit", {0, 0, 20});
        bay->truckPunchValue = {0.2f, 0.2f, 0.2f};
        bay->truckPunchDuration = 0.3f;
        return bay;
    }
    static GameObject* Hidden(const std::string& name, GameObject* parent) {
        GameObject* object = GameObject::Create(name, parent->transform());
        object->SetActive(false);
        return object;
    }
    static engine::Transform* Point(const std::string& name, Vector3 at) {
        GameObject* point = GameObject::Create(name);
        point->transform()->SetPosition(at);
        return point->transform();
    }

    // A truck standing open at the bay: the start after the first truck was called.
    TruckScript* OpenTruck(TruckManager* bay) {
        // The saved flag must be written before Init, which brings a truck at once only when it
        // finds the flag. The 2.8 seconds cover the drive from z -20 to the stop, after which the
        // truck accepts goods.
        engine::PrefStore::SetInt(SavedKeys::FirstTruckUnlock(0), 1);
        bay->Init();
        Seconds(2.8f);
        return bay->currentTruck.get();
    }

    // A scene of its own for each case of a table.
    void Fresh() {
        // Objects from the earlier scene must not be used after this call. The fixture's own
        // pointers are set again by SetUp, but a bay or truck held by the test has to be built
        // anew.
        TearDown();
        SetUp();
    }

    static int Loaded(const TruckScript& truck) {
        // Counts the filled entries, since the list can also hold empty ones; its size would not
        // tell how much is loaded.
        return static_cast<int>(
            std::count_if(truck.items.begin(), truck.items.end(), [](const auto& i) { return bool(i); }));
    }

    static int TrucksAlive() { return static_cast<int>(engine::FindObjectsOfType<TruckScript>().size()); }

    void Load(TruckScript* truck) { farmer.stack->OnTriggerEnter(truck->GetComponent<engine::Collider>()); }

    CashGenrator* mainPile = nullptr;
    CameraManager* cameras = nullptr;
    game_test::Carrier farmer;
};

TEST_F(TruckTest, ATruckLeavesOnceTheLoadersStackIsEmptyOrTheTruckIsFull) {
    // The numbers are what is expected after loading, before the truck drives away. In the egg
    // case the milk truck takes the two bottles from the top and leaves the egg, so 2 are loaded,
    // 1 is left and 4 of 6 slots stay free: neither reason to depart applies.
    struct Case {
        const char* why;
        std::vector<Type> carried;  // bottom first
        int slots;
        int loaded;
        int leftOnTheFarmer;
        bool departs;
    };
    const Case cases[] = {
        {"three from a stack of three: the third empties the stack",
         {Type::milkBottle, Type::milkBottle, Type::milkBottle},
         3,
         3,
         0,
         true},
        {"five into three slots: full after three, and a full truck leaves too",
         {Type::milkBottle, Type::milkBottle, Type::milkBottle, Type::milkBottle, Type::milkBottle},
         3,
         3,
         2,
         true},
        {"an egg under the milk: the stack does not run empty, the truck has room",
         {Type::egg, Type::milkBottle, Type::milkBottle},
         6,
         2,
         1,
         false},
    };
    for (const Case& c : cases) {
        Fresh();
        TruckManager* bay = Bay(c.slots);
        TruckScript* truck = OpenTruck(bay);
        ASSERT_NE(truck, nullptr) << c.why;
        engine::Ref<TruckScript> loaded = truck;  // reads null once the truck is gone
        ASSERT_FALSE(truck->isFull()) << c.why << ": open at the bay";
        for (Type type : c.carried) {
            ProductScript* item = MakeItem(type);
            // One entry of 2 makes each product pay two bundles, hence the 2 * loaded below: 6
            // notes for three products, 4 for two.
            item->cashBundlesInfo = {2};
            farmer.stack->AddProduct(item);
        }
        Seconds(0.6f);
        Load(truck);
        // Products move about 0.1 s apart, the first one right away. For three the wait is 0.25 s,
        // after the third transfer at about 0.2 s and while the truck is still there to be
        // examined.
        Seconds(0.1f * static_cast<float>(c.loaded) - 0.05f);
        EXPECT_EQ(Loaded(*truck), c.loaded) << c.why;
        EXPECT_EQ(static_cast<int>(farmer.stack->productStack.size()), c.leftOnTheFarmer) << c.why;
        EXPECT_EQ(mainPile->cashObjects.size(), static_cast<size_t>(2 * c.loaded))
            << c.why << ": every product pays at once";
        for (const auto& note : mainPile->cashObjects) EXPECT_EQ(note->flow, CashFlow::trucks) << c.why << ": for the ledger";
        // truckCol is set while a departure is under way and empty while a truck stands open, so
        // it tells whether the bay has accepted a departure.
        EXPECT_EQ(bool(bay->truckCol), c.departs) << c.why;
        EXPECT_EQ(truck->GetComponent<engine::Collider>() == nullptr, c.departs)
            << c.why << ": nobody loads a leaving truck";
        Seconds(5);
        // One truck is alive whether the old one stayed or was replaced, so the count alone proves
        // little. The Ref shows which it was: null means the loaded truck has gone.
        EXPECT_EQ(loaded == nullptr, c.departs) << c.why;
        EXPECT_EQ(TrucksAlive(), 1) << c.why;
        EXPECT_FALSE(bay->currentTruck->isFull()) << c.why << ": the truck at the bay is open";
    }
}

TEST_F(TruckTest, ADepartureShowsTheSmileyAndUnlistsTheTruck) {
    TruckManager* bay = Bay(3);
    TruckScript* truck = OpenTruck(bay);
    EXPECT_TRUE(truck->demandImage->activeSelf());
    EXPECT_TRUE(truck->bottleImage->activeSelf());
    // The argument is a delay. pauseProcess is set within the call, but the smiley and the closing
    // follow 0.25 s later, which is why 0.3 s pass before they are checked.
    bay->NextTruck(0.25f);
    EXPECT_TRUE(bay->pauseProcess);
    Seconds(0.3f);
    EXPECT_TRUE(truck->smilyImage->activeSelf());
    EXPECT_FALSE(truck->bottleImage->activeSelf());
    // Nothing was loaded into the three slots, so isFull here means closed for loading and not
    // that the slots are taken.
    EXPECT_TRUE(truck->isFull());
    const auto& listed = DropAbleAreaManager::instance->dropableAreas;
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [&](const auto& a) { return a.get() == truck; }), 0);
}

// Counted from the first call, the second comes at 0.5 s and the third at 2 s. By then
// currentTruck is already the replacement. If the third call were accepted, that truck would lose
// its collider or be replaced within the next second.
TEST_F(TruckTest, ASecondCallDuringADepartureIsIgnoredUntilTheNextTruckOpens) {
    TruckManager* bay = Bay(3);
    OpenTruck(bay);
    bay->NextTruck(0.25f);
    Seconds(0.5f);
    bay->NextTruck(0.25f);  // the old truck is leaving
    Seconds(1.5f);
    TruckScript* next = bay->currentTruck.get();
    bay->NextTruck(0.25f);  // the new one is still driving in
    Seconds(1);
    EXPECT_EQ(bay->currentTruck.get(), next);
    EXPECT_NE(next->GetComponent<engine::Collider>(), nullptr);
    Seconds(1.5f);  // 4.5 s after the first call: open
    EXPECT_FALSE(bool(bay->truckCol));
    EXPECT_EQ(TrucksAlive(), 1);
    bay->NextTruck(0.25f);
    EXPECT_TRUE(bool(bay->truckCol)) << "accepted again once the new truck stands open";
}

TEST_F(TruckTest, EveryBundleOfASaleBouncesTheTruckButTheStartPileDoesNot) {
    TruckManager* bay = Bay(3);
    TruckScript* truck = OpenTruck(bay);
    CashGenrator* rackPile = Pile("RackPile");
    // The two piles differ in isStartingScene, and this flag decides whether their bundles bounce
    // the truck.
    CashGenrator* startPile = Pile("StartPile", true);

    startPile->GenerateCash(2);
    EXPECT_FALSE(bay->truckAnim.IsActive()) << "the start pile";
    rackPile->GenerateCash(1);
    EXPECT_TRUE(bay->truckAnim.IsActive()) << "a rack's sale";
    EXPECT_EQ(rackPile->cashObjects.front()->flow, CashFlow::customers);
    // The punch lasts 0.3 s, so 0.1 s falls inside it and 0.4 s after it. The scale must come back
    // to 1; a remainder would add up over many payments.
    Seconds(0.1f);
    EXPECT_NE(truck->transform()->localScale().x, 1.0f) << "punched";
    Seconds(0.3f);
    EXPECT_FALSE(bay->truckAnim.IsActive());
    EXPECT_NEAR(truck->transform()->localScale().x, 1.0f, 1e-4f) << "back to its size";

    bay->currentTruck = nullptr;
    rackPile->GenerateCash(1);
    EXPECT_FALSE(bay->truckAnim.IsActive()) << "no truck, nothing to bounce";
}

TEST_F(TruckTest, TheFirstTruckComesOnceWithTheCutSceneAndLaterStartsBringOneAtOnce) {
    TruckManager* bay = Bay(3);
    bay->Init();
    EXPECT_EQ(TrucksAlive(), 0) << "no truck before the first product";

    bay->AddFirstTruck();
    EXPECT_EQ(engine::PrefStore::GetInt(SavedKeys::FirstTruckUnlock(0), 0), 1);
    EXPECT_EQ(TrucksAlive(), 1);
    // The first call saved the flag, and this one finds it and does nothing. Both run without a
    // frame between them, so the flag has to be saved within the call.
    bay->AddFirstTruck();  // the next product
    EXPECT_EQ(TrucksAlive(), 1) << "once per farm";

    // Times count from the first product, and the loop waits just the difference: 1.9, 0.2, 2.8
    // and 0.2 seconds. The readings enclose both switches, to the truck at 2 s and back to the
    // farmer at 5 s.
    struct Moment {
        float at;  // seconds after the first product
        bool joystick, truckView;
    };
    float now = 0;
    for (const Moment& m :
         {Moment{1.9f, true, false}, Moment{2.1f, false, true}, Moment{4.9f, false, true}, Moment{5.1f, true, false}}) {
        Seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(scene.joystick->gameObject()->activeSelf(), m.joystick) << m.at;
        EXPECT_EQ(cameras->truckLocation->activeSelf(), m.truckView) << m.at;
        EXPECT_EQ(cameras->followPlayerCam->activeSelf(), !m.truckView) << m.at;
    }
    EXPECT_FALSE(bay->currentTruck->isFull()) << "open at the bay";

    // A restart of the level: a truck at once, and the view and the stick stay with the farmer.
    Fresh();
    TruckManager* again = Bay(3);
    engine::PrefStore::SetInt(SavedKeys::FirstTruckUnlock(0), 1);
    again->Init();
    EXPECT_EQ(TrucksAlive(), 1);
    again->AddFirstTruck();
    // Unlike the moments above, these are waits that add up to readings at 1, 3.5 and 6.5 s. The
    // second falls where a first truck would have its cut-scene, the last after its end.
    for (float t : {1.0f, 2.5f, 3.0f}) {
        Seconds(t);
        EXPECT_TRUE(scene.joystick->gameObject()->activeSelf());
        EXPECT_FALSE(cameras->truckLocation->activeSelf());
    }
    EXPECT_EQ(TrucksAlive(), 1);
    EXPECT_FALSE(again->currentTruck->isFull());
}

TEST_F(TruckTest, ASaleThatPaysOnDropWithoutAMainCashPileSaysSo) {
    scene.economy->mainCashGenerator = nullptr;
    ProductScript* bottle = MakeItem(Type::milkBottle);
    ::testing::internal::CaptureStderr();
    // The sale must get through without a pile and report it. Capturing starts before the call,
    // and the text has to name the product as well as the missing pile.
    bottle->GenerateCash();
    std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("no main cash pile"), std::string::npos) << output;
    EXPECT_NE(output.find("milkBottle paid nothing"), std::string::npos) << output;
}

TEST_F(TruckTest, ACartonHandsOutItsSlotsInTurnAndItsPopLetsTheTrucksGoOn) {
    TruckManager* bay = Bay(3);
    auto* carton = GameObject::Create("Carton")->AddComponent<CartonScript>();
    std::vector<engine::Transform*> slots;
    for (int i = 0; i < 2; ++i) {
        slots.push_back(GameObject::Create("Slot" + std::to_string(i), carton->transform())->transform());
        carton->bottleLocations.emplace_back(slots.back());
    }
    // Each call hands out a slot and moves on, so the order of these checks matters: an extra
    // call, even for logging, would make the carton complete too early.
    EXPECT_EQ(carton->GetCurrentBottleLocation(), slots[0]);
    EXPECT_FALSE(carton->IsCartonCompleted());
    EXPECT_EQ(carton->GetCurrentBottleLocation(), slots[1]);
    EXPECT_TRUE(carton->IsCartonCompleted());
    EXPECT_EQ(carton->GetCurrentBottleLocation(), slots[1]) << "a full carton keeps answering its last slot";

    // The pause is set by hand to stand for a stopped bay. The carton has to clear it at the end
    // of its pop, which the readings at 0.4 and 0.6 s enclose; clearing it at the start would fail
    // the first one.
    bay->pauseProcess = true;
    // The carton is switched off first so that AnimateForStart has to switch it on itself. It must
    // also set the scale to 0 within the call, or the carton would flash at full size.
    carton->gameObject()->SetActive(false);
    carton->AnimateForStart();
    EXPECT_TRUE(carton->gameObject()->activeSelf());
    EXPECT_EQ(carton->transform()->localScale().x, 0.0f);
    Seconds(0.4f);
    EXPECT_TRUE(bay->pauseProcess);
    Seconds(0.2f);
    EXPECT_FALSE(bay->pauseProcess);
    EXPECT_NEAR(carton->transform()->localScale().x, 1.0f, 1e-4f);
}

}  // namespace
