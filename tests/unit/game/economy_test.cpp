// The cash balance and the HUD: every change is stored at once and shown with digit groups; sums
// saturate instead of wrapping and keep every unit above the float mantissa.
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "level_scene.h"
#include "platform/core/engine.h"

using engine::PrefStore;
using game_test::LevelScene;

namespace {

// Drives the economy manager and the HUD of a level scene built afresh for each test. Changes of
// the balance are followed from the call to the stored MainCash value, the text on screen and the
// CashMoved event, with sums pushed to both int32 limits. StartTimer and CashMoved are reached
// through the class rather than an instance, so a test unsubscribes its listener before its local
// variables go.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// Its magnitude is one more than kMax, so minus kMin does not fit int32; the last step of the
// saturation test depends on that.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class EconomyTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = LevelScene::Build();
    }
    std::string CashText() const { return scene.ui->mainCashText->text; }
    LevelScene scene;
};

TEST_F(EconomyTest, EveryChangeIsStoredAndShownWithDigitGroups) {
    scene.economy->SetMainCashDirect(1234567);
    EXPECT_EQ(PrefStore::GetInt("MainCash"), 1234567);
    EXPECT_EQ(CashText(), "1,234,567");
    scene.economy->AddToMainCash(5);
    EXPECT_EQ(CashText(), "1,234,572");
    scene.economy->DeductFromMainCash(1234572);
    EXPECT_EQ(CashText(), "0");
    EXPECT_EQ(scene.economy->GetMainCash(), 0);
}

TEST_F(EconomyTest, FloatAmountsAreAddedAndTruncatedTowardZero) {
    struct Case {
        int32_t balance;
        float add;
        int32_t expected;
    };
    // The sum is truncated, not the amount: 10 - 2.9 = 7.1 gives 7, where cutting 2.9 to 2 first
    // would give 8. From 0, adding -0.5 gives 0, not -1.
    const Case cases[] = {
        {10, 2.9f, 12},
        {10, -2.9f, 7},
        {0, -0.5f, 0},
        // Above 2^24 a float cannot hold every whole number; the sum is made in double.
        {16777217, 1.0f, 16777218},
        {20000001, 0.5f, 20000001},
        {2000000001, 3.0f, 2000000004},
    };
    for (const Case& c : cases) {
        scene.economy->SetMainCashDirect(c.balance);
        scene.economy->AddFloatToMainCash(c.add);
        EXPECT_EQ(scene.economy->GetMainCash(), c.expected) << c.balance << " + " << c.add;
    }
}

TEST_F(EconomyTest, SumsSaturateAtTheInt32Limits) {
    // Ten more would end 7 above the limit; wrapping would turn it into a large debt.
    scene.economy->SetMainCashDirect(kMax - 3);
    scene.economy->AddToMainCash(10);
    EXPECT_EQ(scene.economy->GetMainCash(), kMax);
    EXPECT_EQ(CashText(), "2,147,483,647");
    // 1e12 is far beyond int32, and C++ leaves converting such a float to an int undefined, so the
    // limit has to be applied before the conversion.
    scene.economy->AddFloatToMainCash(1e12f);
    EXPECT_EQ(scene.economy->GetMainCash(), kMax);

    scene.economy->SetMainCashDirect(kMin + 1);
    scene.economy->DeductFromMainCash(5);
    EXPECT_EQ(scene.economy->GetMainCash(), kMin);
    scene.economy->AddToMainCash(kMin);
    EXPECT_EQ(scene.economy->GetMainCash(), kMin);
    scene.economy->DeductFromMainCash(kMin);  // minus the lowest value: exact, no overflow on the way
    EXPECT_EQ(scene.economy->GetMainCash(), 0);
}

TEST_F(EconomyTest, NotANumberLeavesTheBalanceAlone) {
    scene.economy->SetMainCashDirect(40);
    // Comparisons such as less or greater are false for NaN, so clamping by them lets it through,
    // and converting it to an integer is undefined.
    scene.economy->AddFloatToMainCash(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(scene.economy->GetMainCash(), 40);
}

TEST_F(EconomyTest, InitShowsPickCashUntilTheStartCashWasCollected) {
    int timerStarts = 0;
    auto token = EconomyManager::StartTimer.Subscribe([&] { ++timerStarts; });
    scene.economy->Init();
    EXPECT_TRUE(scene.Hint("PickCash")->activeSelf());
    EXPECT_FALSE(scene.Hint("firstFish")->activeSelf());
    EXPECT_EQ(timerStarts, 1);

    // Cash collected on farm 0: a restart guides to the next step instead.
    PrefStore::SetInt("StartCash_Level0", 1);
    // Hidden by hand, so that finding it still hidden after the second Init shows that Init did
    // not bring it back.
    scene.Hint("PickCash")->SetActive(false);
    scene.economy->Init();
    EXPECT_FALSE(scene.Hint("PickCash")->activeSelf());
    EXPECT_TRUE(scene.Hint("firstFish")->activeSelf());
    EXPECT_EQ(timerStarts, 2);
    // The listener holds a reference to the local timerStarts, and the event outlives the test.
    EconomyManager::StartTimer.Unsubscribe(token);
}

TEST_F(EconomyTest, StartCashKeyCarriesTheFarmIndex) {
    PrefStore::SetInt("StartCash_Level0", 1);
    // With level 1 the flag stored for farm 0 does not count, so the start hint appears.
    scene.upgrades->MainUpgradeLevel = 1;
    scene.economy->Init();
    EXPECT_TRUE(scene.Hint("PickCash")->activeSelf());
}

TEST_F(EconomyTest, ASecondEconomyInTheSceneDestroysItself) {
    engine::GameObject* copy = engine::GameObject::Create("Economy2");
    copy->AddComponent<EconomyManager>();
    Frame();
    EXPECT_EQ(EconomyManager::instance.get(), scene.economy);
    EXPECT_EQ(engine::GameObject::Find("Economy2"), nullptr);

    // A new level scene's economy takes the slot once the old one is gone.
    engine::Engine::Get().UnloadSceneObjects();
    // The scene's own pointers are stale from here on; only the new economy is looked at.
    EXPECT_FALSE(EconomyManager::instance);
    auto* next = Make<EconomyManager>("NextEconomy");
    EXPECT_EQ(EconomyManager::instance.get(), next);
}

TEST_F(EconomyTest, CountersShowOnceTheyHaveSomethingAndNeverHideAgain) {
    engine::GameObject* bottles = scene.ui->milkBottleCount->transform()->parent()->gameObject();
    engine::GameObject* grass = scene.ui->grassCount->transform()->parent()->gameObject();
    // The arguments are bottles and their limit, then grass and its limit, so 3, 10, 0, 10 reads
    // 3/10 and 0/10.
    scene.ui->UpdateCounters(0, 10, 0, 10);
    EXPECT_FALSE(bottles->activeSelf());
    EXPECT_FALSE(grass->activeSelf());
    scene.ui->UpdateCounters(3, 10, 0, 10);
    EXPECT_TRUE(bottles->activeSelf());
    EXPECT_FALSE(grass->activeSelf());
    EXPECT_EQ(scene.ui->milkBottleCount->text, "3/10");
    EXPECT_EQ(scene.ui->grassCount->text, "0/10");
    scene.ui->UpdateCounters(0, 12, 4, 12);
    EXPECT_TRUE(bottles->activeSelf());
    EXPECT_TRUE(grass->activeSelf());
    EXPECT_EQ(scene.ui->milkBottleCount->text, "0/12");
    EXPECT_EQ(scene.ui->grassCount->text, "4/12");
}

TEST_F(EconomyTest, EnablingTheJoystickLetsGoOfIt) {
    ASSERT_TRUE(scene.joystick->SetHeldAxes(0.5f, 1));
    scene.ui->EnableJoystick(false);
    EXPECT_FALSE(scene.joystick->gameObject()->activeSelf());
    scene.ui->EnableJoystick(true);
    EXPECT_TRUE(scene.joystick->gameObject()->activeSelf());
    EXPECT_EQ(scene.joystick->Direction(), engine::Vector2::zero());
    ASSERT_TRUE(scene.joystick->SetHeldAxes(0, 1));
    // The joystick is already on here; the call must still drop the held axes.
    scene.ui->EnableJoystick(true);
    EXPECT_EQ(scene.joystick->Vertical(), 0);
}

TEST_F(EconomyTest, ShopPanelOpens) {
    scene.ui->OpenInAppPanel();
    EXPECT_TRUE(scene.ui->inAppPanel->activeSelf());
}

}  // namespace

TEST_F(EconomyTest, EveryChangeOfTheBalanceIsReportedWithItsFlowAsStored) {
    std::vector<std::pair<CashFlow, int64_t>> moves;
    auto token = EconomyManager::CashMoved.Subscribe([&](CashFlow flow, int64_t amount) { moves.emplace_back(flow, amount); });
    scene.economy->Earn(500, CashFlow::startCash);
    scene.economy->Spend(200, CashFlow::zones);
    scene.economy->AddToMainCash(15);
    scene.economy->AddFloatToMainCash(2.5f);
    scene.economy->DeductFromMainCash(0);  // nothing moved: nothing reported
    scene.economy->SetMainCashDirect(kMax - 3);
    scene.economy->Earn(10, CashFlow::customers);  // saturates: 3 were stored
    scene.economy->SetMainCashDirect(kMin);        // from one limit to the other: outgrows int32
    EconomyManager::CashMoved.Unsubscribe(token);

    // Starting from 0 the balance runs 500, 300, 315, then 317, as 317.5 is cut, so 2.5 is
    // reported as 2. The jump to kMax - 3 reports the difference from 317, and the fall to kMin is
    // -4294967295, which needs 64 bits.
    const std::vector<std::pair<CashFlow, int64_t>> expected = {
        {CashFlow::startCash, 500}, {CashFlow::zones, -200}, {CashFlow::other, 15},  {CashFlow::other, 2},
        {CashFlow::other, int64_t{kMax} - 3 - 317}, {CashFlow::customers, 3}, {CashFlow::other, int64_t{kMin} - kMax},
    };
    EXPECT_EQ(moves, expected);
    int64_t sum = 0;
    // The sum equals the balance because the scene starts at 0 and each report is what was stored,
    // not what was asked for.
    for (const auto& [flow, amount] : moves) sum += amount;
    EXPECT_EQ(sum, scene.economy->GetMainCash()) << "the moves add up to the balance";
}
