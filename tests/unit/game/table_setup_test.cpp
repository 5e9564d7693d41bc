// Table stations: the saved variant per station and farm and the panel's two choices.
#include "game/selling/table_setup.h"
#include "selling_fixture.h"

using engine::GameObject;
using engine::PrefStore;

namespace {

using TableSetupTest = game_test::SellingTest;

// The digit after Table in the saved key follows the station's ID: 0 here, so Table00, and 2 in
// the next test, so Table20. A changed ID needs its key changed with it.
TEST_F(TableSetupTest, AnUnlockedTableStationShowsItsSavedVariant) {
    struct Case {
        int saved;  // -1: never chosen
        std::vector<bool> active;
    };
    for (const Case& c : {Case{-1, {true, false}}, Case{1, {false, true}}}) {
        // The fixture prepared one scene, but each case needs its own, so engine, preferences and
        // scene are rebuilt here. Without this the second case would run beside the first case's
        // station and its saved unlock.
        engine::Engine::Get().Reset();
        PrefStore::DeleteAll();
        scene = game_test::LevelScene::Build();
        GameObject* go = Inactive("Table");
        auto* station = go->AddComponent<TableSetup>();
        station->ID = 0;
        station->_cashUnlockSystem = Zone("TableZone", go);
        PrefStore::SetInt("unlock_TableZone00", 1);
        // For -1 the key stays absent, and the expected {true, false} shows that a missing choice
        // falls back to variant 0.
        if (c.saved >= 0) PrefStore::SetInt("MyLevelno_Table00", c.saved);
        for (int i = 0; i < 2; ++i) {
            GameObject* variant = GameObject::Create("Variant" + std::to_string(i), go->transform());
            variant->SetActive(false);
            station->tables.emplace_back(variant);
        }
        go->SetActive(true);
        Frame();
        EXPECT_EQ(ActiveVariants(station->tables), c.active) << "saved " << c.saved;
    }
}

TEST_F(TableSetupTest, BothTableChoicesSaveHideThePanelAndSwitchTheVariantOn) {
    GameObject* go = Inactive("Table");
    auto* station = go->AddComponent<TableSetup>();
    station->ID = 2;
    station->_cashUnlockSystem = Zone("TableZone", go);
    station->selectionCanvas = GameObject::Create("SelectionPanel", go->transform());
    // Three variants let the test pick 2 and then 1, both different from the fallback 0.
    for (int i = 0; i < 3; ++i) {
        GameObject* variant = GameObject::Create("Variant" + std::to_string(i), go->transform());
        variant->SetActive(false);
        station->tables.emplace_back(variant);
    }
    go->SetActive(true);
    Frame();
    station->SelectTable(2);
    EXPECT_EQ(PrefStore::GetInt("MyLevelno_Table20"), 2);
    EXPECT_FALSE(station->selectionCanvas->activeSelf());
    EXPECT_EQ(ActiveVariants(station->tables), (std::vector<bool>{false, false, true}));
    station->EnableTable(false);
    // The panel is opened again because SelectTable left it hidden; otherwise the last panel check
    // would pass on that leftover state.
    station->EnableSelectionCanvas(true);
    station->SelectTableAd(1);
    EXPECT_EQ(PrefStore::GetInt("MyLevelno_Table20"), 1);
    EXPECT_FALSE(station->selectionCanvas->activeSelf());
    EXPECT_EQ(ActiveVariants(station->tables), (std::vector<bool>{false, true, false}));
}

}  // namespace
