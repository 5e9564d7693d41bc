// Pay-in zones: standing still moves cash into the price over 2 s, a full payment unlocks for good,
// partial payments stand, failures open the shop every second time, the free and ad-style variants,
// the saved keys per farm, and cash credited while a transfer runs.
#include "game/progression/cash_unlock_system.h"

#include <memory>
#include <string>
#include <vector>

#include "carry_scene.h"
#include "game/progression/unlock_cash_animation.h"
#include "game/progression/unlocking_dependencies.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using engine::GameObject;
using engine::PrefStore;
using game_test::Carrier;

namespace {

// Runs cash zones in a small simulated scene. A test builds a zone, sets the balance, sends the
// farmer's collider to the zone's trigger callbacks by hand, lets time pass, and then reads the
// remaining price, the saved keys and the two listener counts. The failure counter is static and
// shared by all zones, so the fixture clears it before each test. Price and unlock state are saved
// under the zone's name, ID and farm, so zones that must not affect each other need different
// names.
struct Zone {
    CashUnlockSystem* system = nullptr;
    int shown = 0;    // OnUnlocked: the unlocked state was shown
    int actions = 0;  // OnUnlockActions: the one-time reactions ran
    std::string text() const { return system->unlockAmountText->text; }
    float fill() const { return system->filler->fillAmount; }
};

class CashUnlockSystemTest : public game_test::CarryTest {
protected:
    void SetUp() override {
        CarryTest::SetUp();
        CashUnlockSystem::currentCount = 0;  // the failure counter lives for the whole run
        farmer = MakeFarmer();
        TakeTheStickAway();
    }

    // Zones live on the heap so the listeners can count into them while tests copy the handle.
    Zone& MakeZone(const std::string& name, int id, int price, GameObject* billTemplate = nullptr) {
        // Growing the vector moves only the pointers, so a Zone& from an earlier call, and the
        // references held by its listeners, stay valid when a test builds a second zone.
        zones.push_back(std::make_unique<Zone>());
        Zone& zone = *zones.back();
        GameObject* go = GameObject::Create(name);
        // Zones built without a template have no UnlockCashAnimation at all, so most tests also
        // show that a transfer works without flying bills.
        if (billTemplate != nullptr) {
            auto* bills = go->AddComponent<UnlockCashAnimation>();
            bills->cashPrefab = billTemplate;
            bills->animationSpeed = 0.3f;
        }
        // The listeners are attached before the system is added, so a state shown during start-up
        // is counted too. The test of an already unlocked zone expects shown to be 1 as soon as
        // this function returns.
        auto* dependencies = go->AddComponent<UnlockingDependencies>();
        dependencies->onNextEnableGbs.AddListener([&zone] { ++zone.shown; });
        dependencies->onUnlockActions.AddListener([&zone] { ++zone.actions; });
        zone.system = go->AddComponent<CashUnlockSystem>();
        // ID and price have to be set before time runs below, because start-up builds the save key
        // from the ID and stores the price. Anything a test sets on the returned zone comes after
        // initialisation.
        zone.system->ID = id;
        zone.system->unlockAmount = price;
        zone.system->unlockAmountText = GameObject::Create("Price", go->transform())->AddComponent<engine::Text>();
        zone.system->filler = GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
        Seconds(0.1f);  // its start-up initialises it
        return zone;
    }

    // The callback is called directly, so a stay begins and ends exactly where the test says, with
    // no physical overlap needed.
    void Enter(const Zone& zone) { zone.system->OnTriggerEnter(farmer.collider); }
    void Leave(const Zone& zone) { zone.system->OnTriggerExit(farmer.collider); }
    int32_t Cash() const { return scene.economy->GetMainCash(); }
    void SetCash(int32_t cash) { scene.economy->SetMainCashDirect(cash); }
    bool ShopOpen() const { return scene.ui->inAppPanel->activeSelf(); }

    Carrier farmer;
    std::vector<std::unique_ptr<Zone>> zones;
};

TEST_F(CashUnlockSystemTest, AFreshZoneSeedsItsPriceOnce) {
    Zone& zone = MakeZone("Field", 1, 100);
    // The key is the object's name, then the ID, then the farm number: "Field", 1 and 0 give
    // "Field10".
    EXPECT_EQ(zone.system->MyId(), "Field10");
    EXPECT_EQ(zone.system->UnlockAmount(), 100);
    EXPECT_EQ(zone.system->UnlockAmountFirstTime(), 100);
    // This mark records that the price was already seeded. It is why the second Init below keeps
    // the saved 100 instead of taking 999.
    EXPECT_EQ(PrefStore::GetInt("firstTime" + zone.system->MyId()), 1);
    EXPECT_EQ(zone.text(), "100$");
    // An unpaid zone is not drawn empty: the fill runs from 0.1 with nothing paid to 0.9 when
    // fully paid.
    EXPECT_NEAR(zone.fill(), 0.1f, 1e-5f);
    EXPECT_FALSE(zone.system->IsUnlocked());
    EXPECT_EQ(zone.shown, 0);

    zone.system->unlockAmount = 999;  // a later edit of the authored price does not reach it
    zone.system->Init();
    EXPECT_EQ(zone.system->UnlockAmount(), 100);
}

TEST_F(CashUnlockSystemTest, StandingStillPaysThePriceOrAllTheCashThereIs) {
    struct Case {
        int32_t cash;
        int32_t balance;
        int32_t price;
        bool unlocked;
    };
    // A price of 100 against more cash, the exact amount and too little: 250 leaves 150, 100
    // leaves 0, and 30 is spent whole and brings the price down to 70.
    for (const Case& c : {Case{250, 150, 0, true}, Case{100, 0, 0, true}, Case{30, 0, 70, false}}) {
        // The cash amount goes into the name so that each case has its own saved keys. With one
        // name, the second case would start from the first one's unlocked state.
        const std::string name = "Zone" + std::to_string(c.cash);
        Zone& zone = MakeZone(name, 1, 100);
        SetCash(c.cash);
        Enter(zone);
        // Half of the 2 s transfer, so part of the payment must still be in the balance. The next
        // 1.2 s carry it past the end.
        Seconds(1);
        EXPECT_GT(Cash(), c.balance) << name;  // still flowing
        Seconds(1.2f);
        EXPECT_EQ(Cash(), c.balance) << name;
        EXPECT_EQ(zone.system->UnlockAmount(), c.price) << name;
        EXPECT_EQ(PrefStore::GetInt("price_" + name + "10"), c.price) << name;
        EXPECT_EQ(zone.text(), std::to_string(c.price) + "$") << name;
        EXPECT_EQ(zone.system->IsUnlocked(), c.unlocked) << name;
        EXPECT_EQ(PrefStore::GetInt("unlock_" + name + "10"), c.unlocked ? 1 : 0) << name;
        EXPECT_EQ(zone.actions, c.unlocked ? 1 : 0) << name;
        EXPECT_EQ(zone.shown, c.unlocked ? 1 : 0) << name;
        // A bought zone switches its own component off, while a partly paid one stays enabled to
        // take the rest later.
        EXPECT_EQ(zone.system->enabled(), !c.unlocked) << name;
        EXPECT_EQ(scene.ui->mainCashText->text, std::to_string(c.balance)) << name;
        Seconds(3);  // standing on reaches nothing more
        EXPECT_EQ(zone.actions, c.unlocked ? 1 : 0) << name;
        EXPECT_EQ(zone.system->UnlockAmount(), c.price) << name;
        Leave(zone);
        // A short payment counts as a failure in the shared counter. Clearing it keeps the cases
        // independent of their order.
        CashUnlockSystem::currentCount = 0;
    }
}

// Two zones that overlap (the farmer stands in both): one pays in at a time, so the balance is never
// spent twice and never goes below zero; the other starts once the first has taken its part.
TEST_F(CashUnlockSystemTest, OverlappingZonesPayInOneAfterTheOther) {
    Zone& first = MakeZone("Carrier", 1, 300);
    Zone& second = MakeZone("Feeder", 1, 350);
    // 500 covers either price but not the sum of 650. If the 300 zone pays first, 200 is left and
    // 350 drops to 150; if the 350 zone pays first, 150 is left and 300 drops to 150. The checks
    // below therefore hold for both orders.
    SetCash(500);
    Enter(first);
    Enter(second);
    // 400 steps of 0.02 s make 8 s, enough for two transfers of 2 s in a row. The balance is
    // checked after each step because a brief overdraft would not show in the final sum.
    for (int step = 0; step < 400; ++step) {
        Seconds(0.02f);
        ASSERT_GE(Cash(), 0) << "after " << step + 1 << " steps";
    }
    EXPECT_EQ(Cash(), 0);
    // Adds two comparisons as 0 or 1, so the sum is 1 when exactly one zone is fully paid.
    EXPECT_EQ((first.system->UnlockAmount() == 0) + (second.system->UnlockAmount() == 0), 1) << "one bought";
    EXPECT_EQ(first.system->UnlockAmount() + second.system->UnlockAmount(), 300 + 350 - 500) << "paid = cash spent";
}

TEST_F(CashUnlockSystemTest, APartialPaymentStandsAndCountsAsAFailureWhenItEnds) {
    Zone& zone = MakeZone("Pen", 2, 100);
    SetCash(30);
    Enter(zone);
    Seconds(1);
    // Too little cash is not a failure on entry. It is counted only when the transfer has ended
    // with part of the price still open.
    EXPECT_EQ(CashUnlockSystem::currentCount, 0);
    Seconds(1.2f);
    EXPECT_EQ(CashUnlockSystem::currentCount, 1);
    // 30 of 100 paid is a share of 0.3, which gives 0.1 + 0.24 = 0.34.
    EXPECT_NEAR(zone.fill(), 0.1f + 0.8f * 0.3f, 1e-5f);
    Leave(zone);
    // With a balance of 0 there is nothing to transfer, so this failure comes at once and not
    // after 2 s. Opening the shop sets the counter back to 0.
    Enter(zone);  // back with no cash at all: the second failure opens the shop
    Seconds(0.1f);
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(CashUnlockSystem::currentCount, 0);
}

TEST_F(CashUnlockSystemTest, WithNoCashEachStayCountsOnceAndEverySecondFailureOpensTheShop) {
    Zone& first = MakeZone("Rack", 1, 100);
    Zone& second = MakeZone("Table", 1, 100);
    SetCash(0);
    Enter(first);
    // Longer than a whole transfer, to show that a stay with no cash is counted once and not again
    // on every step.
    Seconds(3);
    EXPECT_EQ(CashUnlockSystem::currentCount, 1);
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(first.system->UnlockAmount(), 100);
    Leave(first);
    // The second failure happens in another zone and still opens the shop, since the counter
    // belongs to the class and not to a zone.
    Enter(second);
    Seconds(0.1f);
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(CashUnlockSystem::currentCount, 0);
}

TEST_F(CashUnlockSystemTest, WalkingInsideNeverStartsATransfer) {
    Zone& zone = MakeZone("Field", 1, 100);
    SetCash(250);
    Walk(farmer, true);
    Enter(zone);
    for (int i = 0; i < 150; ++i) {
        // The walking state is set again before each frame, so that no frame finds the farmer
        // standing still.
        Walk(farmer, true);
        Frame();
    }
    EXPECT_EQ(Cash(), 250);
    EXPECT_EQ(zone.system->UnlockAmount(), 100);
    EXPECT_EQ(CashUnlockSystem::currentCount, 0);
}

TEST_F(CashUnlockSystemTest, LeavingMidTransferKeepsWhatWasPaid) {
    Zone& zone = MakeZone("Field", 1, 100);
    SetCash(250);
    Enter(zone);
    Seconds(1);
    Leave(zone);
    const int32_t paid = 100 - zone.system->UnlockAmount();
    // After 1 s of 2 s about half of the 100 is paid. The wide range leaves room for the shape of
    // the curve and for rounding.
    EXPECT_GT(paid, 30);
    EXPECT_LT(paid, 70);
    // Once the farmer has left, balance and price must agree exactly, although they may differ by
    // 1 while cash flows.
    EXPECT_EQ(Cash(), 250 - paid);
    Seconds(3);
    EXPECT_EQ(Cash(), 250 - paid);
    EXPECT_EQ(zone.system->UnlockAmount(), 100 - paid);
    EXPECT_FALSE(zone.system->IsUnlocked());

    Enter(zone);  // the rest on the next visit
    // The rest is paid in one new transfer, and both visits together cost 100, so 250 ends at 150.
    Seconds(2.2f);
    EXPECT_TRUE(zone.system->IsUnlocked());
    EXPECT_EQ(Cash(), 150);
}

// The balance is charged by difference: notes picked up while cash flows into a zone are kept.
TEST_F(CashUnlockSystemTest, CashCreditedDuringAPayInSurvivesIt) {
    struct Case {
        int32_t cash;
        int32_t balance;  // after the pay-in, 5 credited on the way
        int32_t price;
    };
    // The amount to pay is settled from the cash at entry. 250 + 5 - 100 leaves 155; with 30, all
    // 30 go into the price and the 5 credited later stay in the balance, so the price stops at 70
    // and not 65.
    for (const Case& c : {Case{250, 155, 0}, Case{30, 5, 70}}) {
        const std::string name = "Zone" + std::to_string(c.cash);
        Zone& zone = MakeZone(name, 1, 100);
        SetCash(c.cash);
        Enter(zone);
        Seconds(0.7f);
        scene.economy->AddToMainCash(5);
        Seconds(0.6f);
        // A credit and an equal charge cancel out, so the expected balance does not change, but
        // the transfer must cope with changes in both directions.
        scene.economy->AddToMainCash(2);
        scene.economy->DeductFromMainCash(2);
        Seconds(1);
        EXPECT_EQ(Cash(), c.balance) << name;
        EXPECT_EQ(zone.system->UnlockAmount(), c.price) << name;
        Leave(zone);
    }
}

TEST_F(CashUnlockSystemTest, TheHudCountsDownWithTheBalance) {
    Zone& zone = MakeZone("Field", 1, 100);
    SetCash(250);
    Enter(zone);
    int32_t previous = Cash();
    for (int i = 0; i < 140; ++i) {
        Frame();
        EXPECT_LE(Cash(), previous);
        previous = Cash();
        EXPECT_EQ(scene.ui->mainCashText->text, std::to_string(Cash()));
        // What left the balance went into the price (the two run on one curve, each rounded).
        EXPECT_NEAR(250 - Cash(), 100 - zone.system->UnlockAmount(), 1);
    }
    EXPECT_EQ(Cash(), 150);
    EXPECT_EQ(zone.system->UnlockAmount(), 0);
}

TEST_F(CashUnlockSystemTest, AFreeZoneUnlocksOnTheFirstStepTheFarmerStandsInIt) {
    Zone& zone = MakeZone("Gift", 1, 100);
    // Set after start-up and still effective, because the zone looks at this flag when the farmer
    // stands in it.
    zone.system->isFree = true;
    SetCash(40);
    Walk(farmer, true);
    Enter(zone);
    Frames(10);
    EXPECT_FALSE(zone.system->IsUnlocked());
    Walk(farmer, false);
    // Far less than the 2 s of a transfer. The 40 in cash would not cover the price of 100 either,
    // so only the free path can unlock here, and it leaves the balance alone.
    Seconds(0.05f);
    EXPECT_TRUE(zone.system->IsUnlocked());
    EXPECT_EQ(zone.actions, 1);
    EXPECT_EQ(Cash(), 40);
}

TEST_F(CashUnlockSystemTest, AnAdStyleZoneUnlocksAfterTheTransferTimeWithoutPaying) {
    Zone& zone = MakeZone("Helper", 1, 100);
    GameObject* cashLook = GameObject::Create("Cash", zone.system->transform());
    GameObject* adLook = GameObject::Create("Ad", zone.system->transform());
    zone.system->defaultThings = cashLook;
    zone.system->adThings = adLook;
    zone.system->onRVAd = true;
    // Start-up ran before these fields were set, so the choice between the two looks has to be
    // made again by hand.
    zone.system->CheckType();
    EXPECT_TRUE(adLook->activeSelf());
    EXPECT_FALSE(cashLook->activeSelf());

    SetCash(500);
    Enter(zone);
    Seconds(1);
    // The fill follows the waiting time here: 1 s of 2 s gives 0.5. Leaving sets it to 0, unlike a
    // partial cash payment, which stands.
    EXPECT_NEAR(zone.fill(), 0.5f, 0.03f);
    Leave(zone);
    EXPECT_EQ(zone.fill(), 0);
    Seconds(2);
    EXPECT_FALSE(zone.system->IsUnlocked());

    Enter(zone);
    Seconds(2.1f);
    EXPECT_TRUE(zone.system->IsUnlocked());
    EXPECT_EQ(zone.actions, 1);
    EXPECT_EQ(Cash(), 500);
}

TEST_F(CashUnlockSystemTest, FirstPriceIsSharedAcrossFarmsButPriceAndUnlockAreNot) {
    Zone& farm0 = MakeZone("Gate", 1, 100);
    SetCash(40);
    Enter(farm0);
    Seconds(2.2f);
    Leave(farm0);
    EXPECT_EQ(PrefStore::GetInt("price_Gate10"), 60);

    // The last digit of the key comes from this level, so it must change before the second zone is
    // built. The same name and ID then give "Gate11" with a price and an unlock state of its own.
    scene.upgrades->MainUpgradeLevel = 1;
    Zone& farm1 = MakeZone("Gate", 1, 300);
    EXPECT_EQ(farm1.system->MyId(), "Gate11");
    EXPECT_EQ(PrefStore::GetInt("price_Gate11"), 300);
    // This key carries no farm number, so the zone built last leaves its 300 there.
    EXPECT_EQ(PrefStore::GetInt("FirstPrice_Gate1"), 300);  // one key for both farms
    SetCash(1000);
    Enter(farm1);
    Seconds(2.2f);
    EXPECT_EQ(PrefStore::GetInt("unlock_Gate11"), 1);
    EXPECT_EQ(PrefStore::GetInt("unlock_Gate10"), 0);
    EXPECT_EQ(PrefStore::GetInt("price_Gate10"), 60);
}

TEST_F(CashUnlockSystemTest, AZoneWithoutAFullPriceShowsAFullFill) {
    // With a price of 0 or less there is no paid share to work out, and the zone shows the full
    // 0.9.
    for (int price : {0, -5}) {
        // Adding 10 gives the names "Free10" and "Free5", which keeps the saved keys of the two
        // cases apart.
        Zone& zone = MakeZone("Free" + std::to_string(price + 10), 1, price);
        EXPECT_NEAR(zone.fill(), 0.9f, 1e-5f) << price;
        EXPECT_EQ(zone.text(), engine::Format::N0(price) + "$");
    }
}

TEST_F(CashUnlockSystemTest, AnUnlockedZoneShowsItsStateAtEveryStartButActsOnlyOnce) {
    // Written before the zone exists, because start-up reads it. The zone then shows its unlocked
    // state but does not run the one-time reactions.
    PrefStore::SetInt("unlock_Field10", 1);
    Zone& zone = MakeZone("Field", 1, 100);
    EXPECT_TRUE(zone.system->IsUnlocked());
    EXPECT_EQ(zone.shown, 1);
    EXPECT_EQ(zone.actions, 0);
    zone.system->PreUnlockedSettings();
    EXPECT_EQ(zone.shown, 2);
}

TEST_F(CashUnlockSystemTest, BillsFlyFromTheFarmerToTheZoneWhileCashFlows) {
    // A template is not part of the scene, so the count below sees only the copies and not this
    // original.
    GameObject* bill = engine::Engine::Get().CreateObject("Bill", nullptr, engine::SceneMembership::Template);
    Zone& zone = MakeZone("Field", 1, 100, bill);
    zone.system->transform()->SetPosition({4, 0, 0});
    auto billsInScene = [] {
        int n = 0;
        for (GameObject* root : engine::Engine::Get().Roots(engine::SceneMembership::Scene)) n += root->name() == "Bill(Clone)";
        return n;
    };
    SetCash(250);
    Enter(zone);
    Seconds(1);
    EXPECT_GT(billsInScene(), 0);
    Seconds(1.6f);
    EXPECT_EQ(billsInScene(), 0);  // the transfer is over: no more bills, the last ones arrived
}

}  // namespace
