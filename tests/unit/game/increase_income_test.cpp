// The income button: the next level costs 50 x the current one, each bill is worth the base value x
// the level, the bar and the confetti follow half a second after a purchase, and the level is saved
// in the same step as the cash is taken.
#include "game/progression/increase_income.h"

#include <string>

#include "game_fixture.h"
#include "level_scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/visual/particle_system.h"

using engine::GameObject;
using engine::PrefStore;

namespace {

class IncreaseIncomeTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = game_test::LevelScene::Build();
    }

    IncreaseIncome* MakeButton() {
        GameObject* go = GameObject::Create("Income");
        auto* income = go->AddComponent<IncreaseIncome>();
        income->incomeBaseValue = 5;
        income->valueText = GameObject::Create("Price", go->transform())->AddComponent<engine::Text>();
        income->fillValue = GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
        income->fillValue->fillAmount = 0;
        income->conf = GameObject::Create("Confetti", go->transform())->AddComponent<engine::ParticleSystem>();
        Frame();  // it reads the level before its first frame
        return income;
    }
    int32_t Cash() const { return scene.economy->GetMainCash(); }
    void SetCash(int32_t cash) { scene.economy->SetMainCashDirect(cash); }
    int32_t Bill() const { return scene.economy->baseCashAmount; }

    game_test::LevelScene scene;
};

TEST_F(IncreaseIncomeTest, AFreshGameSellsLevelTwoForFiftyAndThenBillsAreWorthTwice) {
    IncreaseIncome* income = MakeButton();
    EXPECT_EQ(income->valueText->text, "50$");
    EXPECT_EQ(Bill(), 5);

    SetCash(1000);
    income->AddIncome();
    EXPECT_EQ(Cash(), 950);
    Seconds(0.25f);
    EXPECT_GT(income->fillValue->fillAmount, 0.2f);  // the bar fills ...
    EXPECT_EQ(income->valueText->text, "50$");       // ... and the price follows when it is full
    Seconds(0.35f);
    EXPECT_EQ(income->valueText->text, "100$");
    EXPECT_EQ(Bill(), 10);
    EXPECT_EQ(income->incomeValue, 10);
    EXPECT_FLOAT_EQ(income->fillValue->fillAmount, 0);
    EXPECT_TRUE(income->conf->isPlaying());
    EXPECT_EQ(PrefStore::GetInt("incomeValue"), 2);
}

TEST_F(IncreaseIncomeTest, TooLittleCashDoesNothing) {
    IncreaseIncome* income = MakeButton();
    SetCash(49);
    income->AddIncome();
    Seconds(1);
    EXPECT_EQ(Cash(), 49);
    EXPECT_EQ(income->valueText->text, "50$");
    EXPECT_EQ(PrefStore::GetInt("incomeValue", 1), 1);
    EXPECT_FALSE(scene.ui->inAppPanel->activeSelf());  // no shop panel either
}

// The price moves only when the bar is full, so a second press inside that half second pays the
// same price again; each press still buys its own level.
TEST_F(IncreaseIncomeTest, TwoQuickPressesBuyTwoLevelsAtTheSamePrice) {
    IncreaseIncome* income = MakeButton();
    SetCash(1000);
    income->AddIncome();
    Seconds(0.1f);
    income->AddIncome();
    EXPECT_EQ(Cash(), 900);
    Seconds(1);
    EXPECT_EQ(PrefStore::GetInt("incomeValue"), 3);
    EXPECT_EQ(income->valueText->text, "150$");
    EXPECT_EQ(Bill(), 15);
}

// The game can end between taking the cash and the bar filling: the level bought is kept.
TEST_F(IncreaseIncomeTest, TheLevelIsSavedWithTheDeduction) {
    IncreaseIncome* income = MakeButton();
    SetCash(1000);
    income->AddIncome();
    EXPECT_EQ(Cash(), 950);
    EXPECT_EQ(PrefStore::GetInt("incomeValue"), 2);
    engine::Destroy(income->gameObject());  // the game stops before the bar is full
    Seconds(1);

    IncreaseIncome* again = MakeButton();  // the next start
    EXPECT_EQ(again->valueText->text, "100$");
    EXPECT_EQ(Bill(), 10);
}

TEST_F(IncreaseIncomeTest, TheSavedLevelSetsThePriceAndTheBill) {
    struct Case {
        int32_t level;
        const char* price;
        int32_t bill;
    };
    for (const Case& c : {Case{1, "50$", 5}, Case{4, "200$", 20}, Case{100, "5000$", 500}}) {
        PrefStore::SetInt("incomeValue", c.level);
        IncreaseIncome* income = MakeButton();
        EXPECT_EQ(income->valueText->text, c.price) << c.level;
        EXPECT_EQ(Bill(), c.bill) << c.level;
        EXPECT_EQ(income->baseValue, c.level * 50) << c.level;
    }
}

}  // namespace
