// The upgrade panel: the area that opens it on a finger lift, its rows (level, price, the cash
// button, the ad button only when ads are offered, the full marker at the highest level) and its
// tabs.
#include <string>
#include <vector>

#include "carry_scene.h"
#include "game/progression/ui_tab_button.h"
#include "game/progression/upgrade_area_trigger.h"
#include "game/progression/upgrade_canvas_script.h"
#include "game/progression/upgrade_option_script.h"
#include "game/rewards/ads_reward_video_button.h"
#include "platform/input/input.h"
#include "game/workers/helper.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

using engine::GameObject;
using engine::PrefStore;

namespace {

// A short way to read a row's widgets. Nothing is cached, so each call shows the text or object as
// it is at that moment, also after a purchase.
struct Row {
    UpgradeOptionScript* script = nullptr;
    GameObject* cash() const { return script->cashUnlockButton->gameObject(); }
    GameObject* ad() const { return script->rvUnlockButton->gameObject(); }
    std::string price() const { return script->unlockAmount->text; }
    std::string level() const { return script->currentLevelText->text; }
};

class UpgradePanelTest : public game_test::CarryTest {
protected:
    // The small catalogue goes in after the base SetUp, which provides scene.upgrades. The first
    // number of a level is the price of reaching it: speed costs 150 and then 400, 550 in all, and
    // capacity's single step costs 1200.
    void SetUp() override {
        CarryTest::SetUp();
        // Speed has three levels, capacity two.
        scene.upgrades->GameUpgrades[0].levelUpgrades = {
            {"PlayerSpeed", UpgradeName::PlayerSpeed, {{"Lvl0", 0, 250}, {"Lvl1", 150, 275}, {"Lvl2", 400, 300}}},
            {"PlayerCapacity", UpgradeName::PlayerCapacity, {{"Lvl0", 0, 5}, {"Lvl1", 1200, 8}}}};
        notified = 0;
        token = UpgradesManager::SubscribeUpgradeComplete([this] { ++notified; });
    }
    void TearDown() override {
        // The subscribed callback holds a pointer to this fixture, so it must be removed before
        // the fixture is gone; otherwise a purchase in a later test would call into a dead object.
        UpgradesManager::UnSubscribeUpgradeComplete(token);
        CarryTest::TearDown();
    }

    // The row is built inactive so that its buttons, texts and marker are in place before it is
    // shown and fills them.
    Row MakeRow(UpgradeName upgrade) {
        GameObject* go = Inactive(std::string(NameOf(upgrade)));
        auto* row = go->AddComponent<UpgradeOptionScript>();
        row->upgradeName = upgrade;
        row->cashUnlockButton = GameObject::Create("Cash", go->transform())->AddComponent<engine::Button>();
        row->rvUnlockButton = GameObject::Create("Ad", go->transform())->AddComponent<engine::Button>();
        row->unlockAmount = GameObject::Create("Price", go->transform())->AddComponent<engine::Text>();
        row->currentLevelText = GameObject::Create("Level", go->transform())->AddComponent<engine::Text>();
        row->fulltextGB = GameObject::Create("Full", go->transform());
        go->SetActive(true);  // it reads the catalogue when shown
        return {row};
    }

    int32_t Cash() const { return scene.economy->GetMainCash(); }
    void SetCash(int32_t cash) { scene.economy->SetMainCashDirect(cash); }

    int notified = 0;
    engine::Event<>::Token token{};
};

TEST_F(UpgradePanelTest, ARowShowsItsLevelAndTheNextPrice) {
    Row row = MakeRow(UpgradeName::PlayerSpeed);
    // The label counts from one while the saved level counts from zero: saved 0 reads LV. 1, and
    // the price beside it is that of saved level 1.
    EXPECT_EQ(row.level(), "LV. 1");
    EXPECT_EQ(row.price(), "150");
    EXPECT_TRUE(row.cash()->activeSelf());
    EXPECT_FALSE(row.script->fulltextGB->activeSelf());
}

TEST_F(UpgradePanelTest, TheCashButtonBuysALevelWhenTheBalanceAllowsElseOpensTheShop) {
    // Traced with the prices 150 and 400: 200 leaves 50; 149 is one short and stays; 600 pays both
    // steps and leaves 50; 300 pays the first, and the 150 left cannot cover 400, so the shop
    // opens.
    struct Case {
        const char* why;
        int32_t cash;
        int presses;
        int32_t balance;
        int32_t level;  // saved
        bool shop;
    };
    for (const Case& c : {Case{"enough for one", 200, 1, 50, 1, false}, Case{"too little", 149, 1, 149, 0, true},
                          Case{"two quick presses, each at the price of its moment", 600, 2, 50, 2, false},
                          Case{"the second press finds too little", 300, 2, 150, 1, true}}) {
        // The cases share one scene, so the saved level, the shop panel and the counter are put
        // back by hand. Otherwise a shop opened by one case would still be open in the next.
        PrefStore::SetInt("MilkLevel_PlayerSpeed", 0);
        scene.ui->inAppPanel->SetActive(false);
        notified = 0;
        SetCash(c.cash);
        Row row = MakeRow(UpgradeName::PlayerSpeed);
        for (int i = 0; i < c.presses; ++i) row.script->UnlockByCash();
        EXPECT_EQ(Cash(), c.balance) << c.why;
        EXPECT_EQ(PrefStore::GetInt("MilkLevel_PlayerSpeed"), c.level) << c.why;
        // Starting from level 0 and a cleared counter, each purchase notifies once, so the count
        // equals the level reached; a refused press must not notify.
        EXPECT_EQ(notified, c.level) << c.why;
        EXPECT_EQ(row.level(), "LV. " + std::to_string(c.level + 1)) << c.why;
        EXPECT_EQ(scene.ui->inAppPanel->activeSelf(), c.shop) << c.why;
    }
}

// At the highest level the row shows the full marker only, and never asks for a price there is not.
TEST_F(UpgradePanelTest, ARowAtItsHighestLevelShowsOnlyTheFullMarker) {
    // Ads are offered here so that a hidden ad button can be put down to the highest level, not to
    // missing offers.
    scene.upgrades->checkRewardButton = true;
    // Leaves 1200 behind as the last price asked for. A row that picked up this old answer would
    // not show the expected amount of 0.
    scene.upgrades->GetUpgradePrice(UpgradeName::PlayerCapacity);  // the catalogue's last answer: 1200
    PrefStore::SetInt("MilkLevel_PlayerSpeed", 2);
    // More than any price in the catalogue, so a lack of cash cannot be why the later press takes
    // nothing.
    SetCash(5000);
    Row row = MakeRow(UpgradeName::PlayerSpeed);
    Frame();
    EXPECT_TRUE(row.script->isFullUnlock);
    EXPECT_TRUE(row.script->fulltextGB->activeSelf());
    EXPECT_FALSE(row.cash()->activeSelf());
    EXPECT_FALSE(row.ad()->activeSelf());
    EXPECT_EQ(row.level(), "LV. 3");
    EXPECT_EQ(row.script->currentUnlockAmount, 0);

    row.script->UnlockByCash();  // an authored call at the top takes nothing
    EXPECT_EQ(Cash(), 5000);
    EXPECT_EQ(PrefStore::GetInt("MilkLevel_PlayerSpeed"), 2);
}

TEST_F(UpgradePanelTest, TheAdButtonShowsOnlyWhenTheCatalogueOffersAds) {
    for (bool offered : {false, true}) {
        scene.upgrades->checkRewardButton = offered;
        Row row = MakeRow(UpgradeName::PlayerCapacity);
        Frames(2);
        EXPECT_EQ(row.ad()->activeSelf(), offered);
        EXPECT_TRUE(row.cash()->activeSelf());
    }
}

TEST_F(UpgradePanelTest, AnAdRewardBuysALevelWithoutTakingCash) {
    // Far below the price of 1200, so the level can come from the reward alone. Capacity has two
    // levels, which makes this one step the last and brings up the full marker.
    SetCash(10);
    Row row = MakeRow(UpgradeName::PlayerCapacity);
    row.script->UnlockFreeByRV();
    EXPECT_EQ(Cash(), 10);
    EXPECT_EQ(PrefStore::GetInt("MilkLevel_PlayerCapacity"), 1);
    EXPECT_TRUE(row.script->fulltextGB->activeSelf());
    EXPECT_EQ(notified, 1);
}

// Without an ad service every rewarded request reports no reward: the ad button buys nothing.
TEST_F(UpgradePanelTest, AnAdWithoutARewardBuysNothing) {
    scene.upgrades->checkRewardButton = true;
    SetCash(10);
    Row row = MakeRow(UpgradeName::PlayerCapacity);
    auto* adButton = row.ad()->AddComponent<Ads_RewardVideoButton>();
    Frame();
    // The test does not assign this button; the component has to find the one on its own object by
    // the end of the frame.
    EXPECT_EQ(adButton->rewardedAdButton.get(), row.script->rvUnlockButton.get());
    adButton->OnRewardedButtonClicked();
    EXPECT_EQ(PrefStore::GetInt("MilkLevel_PlayerCapacity"), 0);
    EXPECT_EQ(Cash(), 10);
    EXPECT_EQ(notified, 0);
}

TEST_F(UpgradePanelTest, TheCanvasShowsItsPanelAndRefreshesEveryRow) {
    auto* canvas = Make<UpgradeCanvasScript>("UpgradeCanvas");
    EXPECT_EQ(UpgradeCanvasScript::instance.get(), canvas);
    canvas->panel = GameObject::Create("Panel");
    canvas->EnableUpgradeCanvas(false);
    EXPECT_FALSE(canvas->panel->activeSelf());
    canvas->EnableUpgradeCanvas(true);
    EXPECT_TRUE(canvas->panel->activeSelf());

    Row row = MakeRow(UpgradeName::PlayerSpeed);
    canvas->upgradeOptionScripts = {row.script};
    // Hidden by hand so that the refresh has something to restore; the row showed the button when
    // it was made.
    row.cash()->SetActive(false);
    canvas->SetAllCashButtons();
    EXPECT_TRUE(row.cash()->activeSelf());
}

// Entering and leaving are simulated by calling the trigger methods with a collider, while the
// finger goes through the input feed and needs frames to be noticed.
class UpgradeAreaTest : public game_test::CarryTest {
protected:
    void SetUp() override {
        CarryTest::SetUp();
        farmer = MakeFarmer();
        area = Make<UpgradeAreaTrigger>("UpgradeArea");
        area->upgradeCanvas = GameObject::Create("Panel");
        area->upgradeCanvas->SetActive(false);
    }
    // A frame follows each event, so press and release are seen in separate frames. With both in
    // one frame the area might not see a lift.
    static void LiftFinger() {
        engine::InputFeed::PointerDown(500, 1500);
        Frame();
        engine::InputFeed::PointerUp(500, 1500);
        Frame();
    }

    game_test::Carrier farmer;
    UpgradeAreaTrigger* area = nullptr;
};

TEST_F(UpgradeAreaTest, AFingerLiftInsideTheAreaOpensThePanelAndLeavingClosesIt) {
    LiftFinger();  // outside: nothing
    EXPECT_FALSE(area->upgradeCanvas->activeSelf());

    area->OnTriggerEnter(farmer.collider);
    Seconds(0.3f);
    EXPECT_NEAR(area->transform()->localScale().x, 1.5f, 1e-4f);
    EXPECT_FALSE(area->upgradeCanvas->activeSelf());  // standing there is not enough
    LiftFinger();
    EXPECT_TRUE(area->upgradeCanvas->activeSelf());
    // Opening the panel clears inTrigger although the farmer still stands there. This is why a
    // panel closed by hand stays closed on the next lift, until leaving and entering arm the area
    // again.
    EXPECT_FALSE(area->inTrigger);

    area->upgradeCanvas->SetActive(false);  // closed on the panel: the next lift in this stay does nothing
    LiftFinger();
    EXPECT_FALSE(area->upgradeCanvas->activeSelf());

    area->OnTriggerExit(farmer.collider);
    area->OnTriggerEnter(farmer.collider);
    LiftFinger();
    EXPECT_TRUE(area->upgradeCanvas->activeSelf());
    area->OnTriggerExit(farmer.collider);
    // Leaving also shrinks the area from 1.5 back to 1, and the 0.3 s let that animation finish
    // before the exact size is compared.
    Seconds(0.3f);
    EXPECT_FALSE(area->upgradeCanvas->activeSelf());
    EXPECT_NEAR(area->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(UpgradeAreaTest, OnlyTheFarmerOpensIt) {
    // This object has a collider like the farmer but nothing that marks it as one, so the area has
    // to look at who entered.
    GameObject* other = GameObject::Create("Customer");
    auto* collider = other->AddComponent<engine::SphereCollider>();
    area->OnTriggerEnter(collider);
    LiftFinger();
    EXPECT_FALSE(area->upgradeCanvas->activeSelf());
}

struct Tab {
    GameObject* button = nullptr;
    GameObject* selected = nullptr;
    GameObject* unselected = nullptr;
    GameObject* page = nullptr;
};

using UITabButtonTest = game_test::GameTest;

TEST_F(UITabButtonTest, ATabShowsItsPageAndTheWorkersTabAppearsOnceAWorkerIsHired) {
    GameObject* panel = Inactive("Panel");
    auto* tabs = panel->AddComponent<UITabButton>();
    std::vector<Tab> made;
    for (int i = 0; i < 2; ++i) {
        Tab tab;
        tab.button = GameObject::Create("Button" + std::to_string(i), panel->transform());
        // The two markers are not handed to UITabButton, which gets just the buttons and pages. It
        // reaches them through the button, so keep their names and their order as children.
        tab.selected = GameObject::Create("Selected", tab.button->transform());
        tab.unselected = GameObject::Create("Unselected", tab.button->transform());
        tab.page = GameObject::Create("Page" + std::to_string(i), panel->transform());
        tabs->buttons.emplace_back(tab.button);
        tabs->tabs.emplace_back(tab.page);
        made.push_back(tab);
    }
    panel->SetActive(true);
    EXPECT_TRUE(made[0].page->activeSelf());
    EXPECT_TRUE(made[0].selected->activeSelf());
    EXPECT_FALSE(made[0].unselected->activeSelf());
    EXPECT_FALSE(made[1].page->activeSelf());
    EXPECT_FALSE(made[1].button->activeSelf());  // the workers' tab

    // The second tab can be selected by call even while its button is hidden: the hiding affects
    // the button, not the page.
    tabs->SelectTab(1);
    EXPECT_FALSE(made[0].page->activeSelf());
    EXPECT_TRUE(made[0].unselected->activeSelf());
    EXPECT_TRUE(made[1].page->activeSelf());
    EXPECT_TRUE(made[1].selected->activeSelf());
    EXPECT_FALSE(made[1].unselected->activeSelf());

    // A worker waiting to be hired (inactive) does not bring the tab; one hired does, on the
    // panel's next opening.
    GameObject* worker = Inactive("Worker");
    worker->AddComponent<Helper>();
    // Closing and opening is what makes the panel look for workers again. It is done once with the
    // worker inactive and once with it active, so the hiring is the one difference between the two
    // results.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FALSE(made[1].button->activeSelf());
    worker->SetActive(true);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(made[1].button->activeSelf());
}

}  // namespace
