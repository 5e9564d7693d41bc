// Upgrade stations: standing still pays the next level over 2 s, each level makes the next half as
// dear again and runs the station's actions once, partial payments stand, notes collected while
// cash flows are kept, the price never wraps round, and the saved keys per station and farm.
#include "game/progression/upgrade_trigger_script.h"

#include <limits>
#include <string>

#include "carry_scene.h"
#include "game/progression/unlock_cash_animation.h"
#include "game/progression/unlocking_dependencies.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using engine::GameObject;
using engine::PrefStore;
using game_test::Carrier;

namespace {

// Fixture for one farmer and the stations a test makes. Time moves through Frame and Seconds, and
// a payment is then checked on three sides that must agree: the cash, the price left to pay and
// the `actions` count.
class UpgradeTriggerScriptTest : public game_test::CarryTest {
protected:
    void SetUp() override {
        CarryTest::SetUp();
        farmer = MakeFarmer();
        TakeTheStickAway();
    }

    // The name and ID become part of the saved keys, so two stations of one test need different
    // ones to start fresh. The returned station has already run a frame, so its price is saved by
    // then.
    UpgradeTriggerScript* MakeStation(const std::string& name, int id, int price) {
        GameObject* go = GameObject::Create(name);
        auto* bills = go->AddComponent<UnlockCashAnimation>();
        bills->cashPrefab = TemplateObject("Bill");
        auto* dependencies = go->AddComponent<UnlockingDependencies>();
        dependencies->onUnlockActions.AddListener([this] { ++actions; });
        auto* station = go->AddComponent<UpgradeTriggerScript>();
        station->ID = id;
        station->unlockAmount = price;
        station->unlockAmountText = GameObject::Create("Price", go->transform())->AddComponent<engine::Text>();
        station->levelNoText = GameObject::Create("Level", go->transform())->AddComponent<engine::Text>();
        station->filler = GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
        Frame();  // it initialises before its first frame
        return station;
    }

    // The handlers are called directly with the farmer's collider, so where the farmer stands does
    // not matter and an entry lasts until Leave is called.
    void Enter(UpgradeTriggerScript* s) { s->OnTriggerEnter(farmer.collider); }
    void Leave(UpgradeTriggerScript* s) { s->OnTriggerExit(farmer.collider); }
    int32_t Cash() const { return scene.economy->GetMainCash(); }
    void SetCash(int32_t cash) { scene.economy->SetMainCashDirect(cash); }
    static std::string PriceText(const UpgradeTriggerScript* s) { return s->unlockAmountText->text; }
    static std::string LevelText(const UpgradeTriggerScript* s) { return s->levelNoText->text; }

    Carrier farmer;
    int actions = 0;
};

TEST_F(UpgradeTriggerScriptTest, AFreshStationSeedsItsPriceOnceAndInitIsRepeatSafe) {
    UpgradeTriggerScript* station = MakeStation("PenUpgrade", 2, 100);
    // The key part is the object name, then the ID, then the farm index: "PenUpgrade", 2 and 0.
    EXPECT_EQ(station->KeyPart(), "PenUpgrade20");
    EXPECT_EQ(PrefStore::GetInt("price_PenUpgrade20"), 100);
    EXPECT_EQ(PrefStore::GetInt("FirstPrice_PenUpgrade20"), 100);
    // Two adjacent literals join into "firstTimePenUpgrade20"; unlike the other keys this one has
    // no underscore.
    EXPECT_EQ(PrefStore::GetInt("firstTime"
                                "PenUpgrade20"),
              1);
    EXPECT_EQ(PrefStore::GetInt("level_PenUpgrade20"), 0);
    EXPECT_EQ(PriceText(station), "100$");
    // The label shows the saved level plus one, so level 0 reads LV. 1.
    EXPECT_EQ(LevelText(station), "LV. 1");
    EXPECT_FLOAT_EQ(station->filler->fillAmount, 0);
    EXPECT_FLOAT_EQ(station->_unlockDuration, 2);

    station->unlockAmount = 999;  // a later edit of the authored price does not reach it
    station->Init();
    EXPECT_EQ(station->Price(), 100);

    station->SetValue(3);  // a factory site hands over its ID and initialises it again
    // ID 3 has no saved price yet, so this Init seeds it from unlockAmount, which still holds the
    // 999 set above. The entry of ID 2 stays at 100.
    station->Init();
    EXPECT_EQ(station->KeyPart(), "PenUpgrade30");
    EXPECT_EQ(PrefStore::GetInt("price_PenUpgrade30"), 999);
    EXPECT_EQ(PrefStore::GetInt("price_PenUpgrade20"), 100);
}

TEST_F(UpgradeTriggerScriptTest, EachFullPaymentRaisesTheLevelOnceUntilTheFarmerStepsOffAndOn) {
    UpgradeTriggerScript* station = MakeStation("PenUpgrade", 1, 100);
    SetCash(1000);
    Enter(station);
    Seconds(1);
    EXPECT_GT(Cash(), 900);  // still flowing
    EXPECT_LT(Cash(), 1000);
    Seconds(1.2f);
    EXPECT_EQ(Cash(), 900);
    EXPECT_EQ(LevelText(station), "LV. 2");
    EXPECT_EQ(PriceText(station), "150$");
    EXPECT_EQ(station->Level(), 1);
    // FirstPrice moves to the new full price because the next raise is worked out from it, not
    // from the price left to pay, which payments bring down to 0.
    EXPECT_EQ(station->FirstPrice(), 150);
    EXPECT_EQ(station->unlockAmount, 150);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(scene.ui->mainCashText->text, "900");

    Seconds(4);  // standing on does nothing more
    EXPECT_EQ(Cash(), 900);
    EXPECT_EQ(actions, 1);

    // Stepping off and on rearms the station. The second payment takes 150 from 900, and 150 grows
    // to 225.
    Leave(station);
    Enter(station);
    Seconds(2.2f);
    EXPECT_EQ(Cash(), 750);
    EXPECT_EQ(LevelText(station), "LV. 3");
    EXPECT_EQ(PriceText(station), "225$");
    EXPECT_EQ(actions, 2);
}

TEST_F(UpgradeTriggerScriptTest, NotEnoughCashPaysItAllAndKeepsTheRestOfThePrice) {
    UpgradeTriggerScript* station = MakeStation("PenUpgrade", 1, 100);
    SetCash(30);
    Enter(station);
    Seconds(2.2f);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(station->Price(), 70);
    EXPECT_EQ(PriceText(station), "70$");
    // The filler shows the paid share of the full price: 30 of 100.
    EXPECT_NEAR(station->filler->fillAmount, 0.3f, 1e-5f);
    EXPECT_EQ(LevelText(station), "LV. 1");
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(scene.ui->inAppPanel->activeSelf());  // a station never opens the shop

    Leave(station);
    // Only the 70 still owed is taken, 500 - 70 = 430, while the next price comes from the full
    // 100, giving 150 rather than 105.
    SetCash(500);
    Enter(station);
    Seconds(2.2f);
    EXPECT_EQ(Cash(), 430);
    EXPECT_EQ(PriceText(station), "150$");
    EXPECT_EQ(actions, 1);
}

TEST_F(UpgradeTriggerScriptTest, LeavingMidTransferKeepsThePartialPaymentAndStopsTheBills) {
    UpgradeTriggerScript* station = MakeStation("PenUpgrade", 1, 100);
    auto* bills = station->GetComponent<UnlockCashAnimation>();
    SetCash(1000);
    Enter(station);
    Seconds(1);
    EXPECT_TRUE(bool(bills->cashRot));
    Leave(station);
    EXPECT_FALSE(bool(bills->cashRot));
    // The exact sum depends on the frames run, so it is read from the price, and the cash must
    // have dropped by the same amount.
    const int32_t paid = 100 - station->Price();
    EXPECT_GT(paid, 30);
    EXPECT_LT(paid, 70);
    EXPECT_EQ(Cash(), 1000 - paid);
    Seconds(3);
    EXPECT_EQ(Cash(), 1000 - paid);
    EXPECT_EQ(station->Price(), 100 - paid);
    EXPECT_EQ(station->Level(), 0);
    EXPECT_EQ(actions, 0);
}

TEST_F(UpgradeTriggerScriptTest, WalkingOnTheStationNeverStartsATransfer) {
    UpgradeTriggerScript* station = MakeStation("PenUpgrade", 1, 100);
    SetCash(1000);
    Enter(station);
    for (int i = 0; i < 150; ++i) {
        Walk(farmer, true);
        Frame();
    }
    EXPECT_EQ(Cash(), 1000);
    EXPECT_EQ(station->Price(), 100);
}

// The balance is charged by difference: notes picked up while cash flows into a station are kept.
TEST_F(UpgradeTriggerScriptTest, CashCollectedDuringAPayInSurvivesIt) {
    struct Case {
        int32_t cash;
        int32_t balance;  // after the pay-in, 5 collected on the way
        int32_t price;    // left to pay
        int32_t level;
    };
    // With 1000: 1000 + 5 - 100 = 905 and the level is paid. With 30: all 30 go in, 70 stay owed,
    // and the 5 that arrive later remain in the balance instead of joining the payment.
    for (const Case& c : {Case{1000, 905, 150, 1}, Case{30, 5, 70, 0}}) {
        // A name per case gives each station its own saved price; with a shared name the second
        // would start at 150.
        const std::string name = "Station" + std::to_string(c.cash);
        UpgradeTriggerScript* station = MakeStation(name, 1, 100);
        SetCash(c.cash);
        Enter(station);
        Seconds(1);
        scene.economy->AddToMainCash(5);
        Seconds(1.2f);
        EXPECT_EQ(Cash(), c.balance) << name;
        EXPECT_EQ(station->Price(), c.price) << name;
        EXPECT_EQ(station->Level(), c.level) << name;
        Leave(station);
    }
}

// x1.5 truncated at every level, and held at the largest int rather than wrapping to a negative
// price after some forty levels.
TEST_F(UpgradeTriggerScriptTest, ThePriceGrowsByHalfAndSaturatesAtTheLargestInt) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t price, next;
    };
    // 225 gives 337.5 and is cut to 337. A price of 1 gives 1.5 and stays at 1. 1431655765 gives
    // 2147483647.5, the largest int after the cut, and 1500000000 would pass it and is held there.
    for (const Case& c : {Case{100, 150}, Case{150, 225}, Case{225, 337}, Case{337, 505}, Case{1, 1}, Case{0, 0},
                          Case{1431655765, 2147483647}, Case{1500000000, kMax}, Case{kMax, kMax}})
        EXPECT_EQ(UpgradeTriggerScript::NextPrice(c.price), c.next) << c.price;

    UpgradeTriggerScript* station = MakeStation("PenUpgrade", 1, 100);
    // Puts the station where a full payment would leave it, with nothing owed. Upgraded then works
    // from FirstPrice: 2000000000 x 1.5 is over the limit.
    PrefStore::SetInt("FirstPrice_PenUpgrade10", 2000000000);
    PrefStore::SetInt("price_PenUpgrade10", 0);
    station->Upgraded();
    EXPECT_EQ(station->Price(), kMax);
    EXPECT_EQ(PriceText(station), "2,147,483,647$");
}

TEST_F(UpgradeTriggerScriptTest, EachFarmKeepsItsOwnStationLevels) {
    UpgradeTriggerScript* station = MakeStation("PenUpgrade", 1, 100);
    SetCash(1000);
    Enter(station);
    Seconds(2.2f);
    EXPECT_EQ(PrefStore::GetInt("level_PenUpgrade10"), 1);

    scene.upgrades->MainUpgradeLevel = 1;
    // The paid upgrade has raised unlockAmount to 150, and Init seeds a farm's first price from
    // it, so it must go back to 100 before the second farm is initialised.
    station->unlockAmount = 100;
    station->Init();
    EXPECT_EQ(station->KeyPart(), "PenUpgrade11");
    EXPECT_EQ(LevelText(station), "LV. 1");
    EXPECT_EQ(PriceText(station), "100$");
}

TEST_F(UpgradeTriggerScriptTest, TheStationSwellsWhileTheFarmerIsOnIt) {
    UpgradeTriggerScript* station = MakeStation("PenUpgrade", 1, 100);
    Enter(station);
    Seconds(0.3f);
    EXPECT_NEAR(station->transform()->localScale().x, 1.5f, 1e-4f);
    Leave(station);
    Seconds(0.3f);
    EXPECT_NEAR(station->transform()->localScale().x, 1.0f, 1e-4f);
}

}  // namespace
