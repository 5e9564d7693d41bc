// Rack stations: the saved variant per station and farm, the panel's cash and ad choices.
#include "game/selling/rack.h"
#include "game/selling/rack_setup.h"
#include "platform/ui/image.h"
#include "selling_fixture.h"

using engine::GameObject;
using engine::PrefStore;

namespace {

// Builds a station with its unlock zone, selection panel and three variants. The tests then follow
// the saved choice from key to visible rack.
class RackSetupTest : public game_test::SellingTest {
protected:
    RackSetup* MakeRackStation(bool unlocked) {
        // The station stays inactive while it is wired up; each test activates it once the saved
        // state it needs is in place.
        GameObject* go = Inactive("Rack");
        auto* station = go->AddComponent<RackSetup>();
        station->ID = 3;
        station->_cashUnlockSystem = Zone("RackZone", go);
        // The zone's id is its name, the station's ID 3 and the farm number 0. The key has to
        // exist before activation, because the station decides then whether to show a variant.
        if (unlocked) PrefStore::SetInt("unlock_RackZone30", 1);
        station->selectionCanvas = GameObject::Create("SelectionPanel", go->transform());
        station->selectionCanvas->SetActive(false);
        RackGroup group;
        // The racks, renders, captions, icons and texts are parallel lists: index i describes the
        // same variant in each, so they must stay equally long.
        for (int i = 0; i < 3; ++i) {
            GameObject* variant = GameObject::Create("Variant" + std::to_string(i), go->transform());
            variant->SetActive(false);
            variant->AddComponent<Rack>();
            group.racks.emplace_back(variant);
            group.renders.push_back("rack" + std::to_string(i));
            group.datas.push_back("Rack " + std::to_string(i + 1));
            engine::Transform* panel = station->selectionCanvas->transform();
            station->icons.emplace_back(GameObject::Create("Icon", panel)->AddComponent<engine::Image>());
            station->dataTexts.emplace_back(GameObject::Create("Caption", panel)->AddComponent<engine::RichTextLabel>());
        }
        station->_rackGroups = {group};
        return station;
    }
    // Reads the active flag of each variant in order, which lets a test compare the whole group at
    // once and catch two racks showing together.
    static std::vector<bool> Active(RackSetup* s) { return ActiveVariants(s->_rackGroups[0].racks); }
};

TEST_F(RackSetupTest, AnUnlockedRackStationWithNoSavedChoiceShowsVariantTwo) {
    RackSetup* station = MakeRackStation(true);
    station->gameObject()->SetActive(true);
    Frame();
    EXPECT_TRUE(station->_cashUnlockSystem->gameObject()->activeSelf());
    EXPECT_EQ(station->_cashUnlockSystem->MyId(), "RackZone30");
    // The station passes its own ID on to the zone, which is how the zone's saved key becomes
    // specific to this station.
    EXPECT_EQ(station->_cashUnlockSystem->ID, 3);
    EXPECT_EQ(station->_cashUnlockSystem->unlockAmount, 5);
    EXPECT_EQ(Active(station), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(PrefStore::HasKey("MyLevelNo_Rack30")) << "reading the default writes nothing";
    // Panel pictures and captions are filled from the group at start-up, even though the panel
    // itself is still hidden.
    EXPECT_EQ(station->icons[1]->sprite, "rack1");
    EXPECT_EQ(station->dataTexts[2]->text, "Rack 3");
}

TEST_F(RackSetupTest, ALockedStationShowsNoVariant) {
    RackSetup* station = MakeRackStation(false);
    station->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(Active(station), (std::vector<bool>{false, false, false}));
}

TEST_F(RackSetupTest, TheCashChoiceIsSavedPerStationAndFarm) {
    RackSetup* station = MakeRackStation(true);
    station->gameObject()->SetActive(true);
    Frame();
    // Hides the default variant first, so the rack that appears later can only come from the
    // selection.
    station->EnableRack(false);
    station->EnableSelectionCanvas(true);
    station->SelectRack(1);
    // The key ends in station 3 and farm 0; the value is the index of the chosen variant.
    EXPECT_EQ(PrefStore::GetInt("MyLevelNo_Rack30"), 1);
    EXPECT_FALSE(station->selectionCanvas->activeSelf());
    EXPECT_EQ(Active(station), (std::vector<bool>{false, true, false}));

    // Changing the farm alters the id from Rack30 to Rack31. Nothing is stored under the new key,
    // so the level falls back to the default of 2.
    scene.upgrades->MainUpgradeLevel = 1;
    EXPECT_EQ(station->MyId(), "Rack31");
    EXPECT_EQ(station->LevelNo(), 2) << "the same station on another farm keeps its own choice";
}

TEST_F(RackSetupTest, TheAdChoiceWithoutARewardShowsThePanelAgain) {
    RackSetup* station = MakeRackStation(true);
    station->gameObject()->SetActive(true);
    Frame();
    station->EnableRack(false);
    station->EnableSelectionCanvas(true);
    station->SelectRackAd(1);  // no ad network here: the request answers "no reward" at once
    EXPECT_TRUE(station->selectionCanvas->activeSelf()) << "the bought station can still be furnished";
    EXPECT_EQ(Active(station), (std::vector<bool>{false, false, false}));
    // A refused reward must save nothing, or the choice would be granted at the next start.
    EXPECT_FALSE(PrefStore::HasKey("MyLevelNo_Rack30"));

    // The result handler is called directly to play a granted reward: it closes the panel, shows
    // variant 0 and saves that index.
    station->RackAdResult(0, true);
    EXPECT_FALSE(station->selectionCanvas->activeSelf());
    EXPECT_EQ(Active(station), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(PrefStore::GetInt("MyLevelNo_Rack30"), 0);
}

}  // namespace
