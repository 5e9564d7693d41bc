// The upgrade catalogue: levels saved per farm kind, prices of the next level, values of the
// current one, and the previous answer for upgrades a farm lacks.
#include "game/progression/upgrades_manager.h"

#include "game_fixture.h"

using engine::PrefStore;

namespace {

// Builds one upgrade from (price, value) pairs. The position in the list is the level: the pair's
// price buys that level and its value applies at it. The braces fill name, price and value in that
// order, with the name left blank.
LevelUpgrades Upgrade(UpgradeName name, std::vector<std::pair<int, float>> options) {
    LevelUpgrades upgrade;
    upgrade.upgradeName = name;
    for (auto [price, value] : options) upgrade.UpgradeOption.push_back({"", price, value});
    return upgrade;
}

// Three farms whose position in GameUpgrades is what MainUpgradeLevel selects: 0 milk, 1 crop, 2
// milk again. Farms 0 and 2 have one kind, so they share saved levels although their tables
// differ.
class UpgradesManagerTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        manager = Make<UpgradesManager>("Upgrades");
        GameUpgrades milk{"", LevelName::MilkLevel, {}};
        milk.levelUpgrades.push_back(Upgrade(UpgradeName::PlayerSpeed, {{0, 250}, {100, 300}, {250, 350}, {500, 400}, {900, 450}}));
        milk.levelUpgrades.push_back(Upgrade(UpgradeName::PlayerCapacity, {{0, 5}, {150, 8}, {400, 12}}));
        GameUpgrades crop{"", LevelName::CropLevel, {}};
        crop.levelUpgrades.push_back(Upgrade(UpgradeName::PlayerSpeed, {{0, 260}, {120, 320}}));
        crop.levelUpgrades.push_back(Upgrade(UpgradeName::HelperSpeed, {{0, 3}, {200, 4}, {300, 5}, {400, 6}}));
        GameUpgrades secondMilk{"", LevelName::MilkLevel, {}};
        secondMilk.levelUpgrades.push_back(Upgrade(UpgradeName::PlayerSpeed, {{0, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
        manager->GameUpgrades = {milk, crop, secondMilk};
    }
    UpgradesManager* manager = nullptr;
};

TEST_F(UpgradesManagerTest, FreshFarmReadsLevelZeroValueOfOptionZeroAndPriceOfOptionOne) {
    EXPECT_EQ(UpgradesManager::instance.get(), manager);
    EXPECT_EQ(manager->GetUpgradeLevelNo(UpgradeName::PlayerSpeed), 0);
    EXPECT_FLOAT_EQ(manager->GetUpgradeValue(UpgradeName::PlayerSpeed), 250);
    EXPECT_EQ(manager->GetUpgradePrice(UpgradeName::PlayerSpeed), 100);
    EXPECT_FALSE(manager->IsUpgradeFullyUnlocked(UpgradeName::PlayerSpeed));
}

TEST_F(UpgradesManagerTest, LevelsAreSavedUnderFarmKindAndUpgradeName) {
    manager->IncreaseUpgradeLevel(UpgradeName::PlayerSpeed);
    manager->IncreaseUpgradeLevel(UpgradeName::PlayerSpeed);
    EXPECT_EQ(PrefStore::GetInt("MilkLevel_PlayerSpeed"), 2);
    EXPECT_EQ(manager->GetUpgradeIndex(UpgradeName::PlayerSpeed), 2);
    // Level 2 reads option 2 for the value, 350, and option 3 for the price, 500.
    EXPECT_FLOAT_EQ(manager->GetUpgradeValue(UpgradeName::PlayerSpeed), 350);
    EXPECT_EQ(manager->GetUpgradePrice(UpgradeName::PlayerSpeed), 500);

    // A second farm of the same kind shares the level; another kind keeps its own.
    manager->MainUpgradeLevel = 2;
    EXPECT_EQ(manager->GetUpgradeLevelNo(UpgradeName::PlayerSpeed), 2);
    manager->MainUpgradeLevel = 1;
    EXPECT_EQ(manager->GetUpgradeLevelNo(UpgradeName::PlayerSpeed), 0);
    // This overload names the farm by index, so it writes the milk farm's level while the crop
    // farm is the current one.
    manager->SetUpgradeLevelNo(0, UpgradeName::PlayerCapacity, 1);
    EXPECT_EQ(PrefStore::GetInt("MilkLevel_PlayerCapacity"), 1);
}

TEST_F(UpgradesManagerTest, FiveOptionsAreFullyUnlockedAtLevelFour) {
    // The total is the highest level, not the number of options: five options give 4, and a
    // missing upgrade gives 0.
    EXPECT_EQ(manager->TotalUpgradeOption(UpgradeName::PlayerSpeed), 4);
    struct Case {
        int level;
        bool unlocked;
    };
    for (Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        manager->SetUpgradeLevelNo(UpgradeName::PlayerSpeed, c.level);
        EXPECT_EQ(manager->IsUpgradeFullyUnlocked(UpgradeName::PlayerSpeed), c.unlocked) << "level " << c.level;
    }
    manager->IncreaseUpgradeLevelToMax(0, UpgradeName::PlayerCapacity);
    EXPECT_EQ(PrefStore::GetInt("MilkLevel_PlayerCapacity"), 2);
    EXPECT_EQ(manager->TotalUpgradeOption(UpgradeName::TruckCapacity), 0);
}

TEST_F(UpgradesManagerTest, AbsentUpgradeRepeatsThePreviousAnswerOfItsKind) {
    // These three lookups set the remembered value, price and unlocked flag that the HelperSpeed
    // calls below return. Their order matters: a lookup of another upgrade in between would change
    // the expected numbers.
    EXPECT_FLOAT_EQ(manager->GetUpgradeValue(UpgradeName::PlayerCapacity), 5);
    EXPECT_EQ(manager->GetUpgradePrice(UpgradeName::PlayerCapacity), 150);
    EXPECT_FALSE(manager->IsUpgradeFullyUnlocked(UpgradeName::PlayerCapacity));
    // The milk farm has no helpers: the answers of the last lookup come back.
    EXPECT_FLOAT_EQ(manager->GetUpgradeValue(UpgradeName::HelperSpeed), 5);
    EXPECT_EQ(manager->GetUpgradePrice(UpgradeName::HelperSpeed), 150);
    EXPECT_FALSE(manager->IsUpgradeFullyUnlocked(UpgradeName::HelperSpeed));

    // Level 2 is the last of three capacity options, so the remembered flag becomes true and
    // CutterSize, absent here, repeats it.
    manager->SetUpgradeLevelNo(UpgradeName::PlayerCapacity, 2);
    EXPECT_TRUE(manager->IsUpgradeFullyUnlocked(UpgradeName::PlayerCapacity));
    EXPECT_TRUE(manager->IsUpgradeFullyUnlocked(UpgradeName::CutterSize));
}

TEST_F(UpgradesManagerTest, LevelBeyondAShrunkTableKeepsTheHighestValue) {
    manager->SetUpgradeLevelNo(UpgradeName::PlayerCapacity, 7);
    EXPECT_FLOAT_EQ(manager->GetUpgradeValue(UpgradeName::PlayerCapacity), 12);
    // No level is left to price: the previous price stays rather than an invented one.
    EXPECT_EQ(manager->GetUpgradePrice(UpgradeName::PlayerCapacity), 0);
}

TEST_F(UpgradesManagerTest, MaxButtonsRaiseEveryFirstFarmAndNotify) {
    int notified = 0;
    // The subscription is static while the callback refers to a local counter, so the token must
    // be given back before the test ends.
    auto token = UpgradesManager::SubscribeUpgradeComplete([&] { ++notified; });
    manager->MaxPlayer();
    EXPECT_EQ(PrefStore::GetInt("MilkLevel_PlayerSpeed"), 4);  // the first entry found over all farms
    // The crop farm has two speed options of its own, but the level to set is taken from the milk
    // farm's five, the first entry found, so it is saved as 4.
    EXPECT_EQ(PrefStore::GetInt("CropLevel_PlayerSpeed"), 4);
    EXPECT_EQ(PrefStore::GetInt("MilkLevel_PlayerCapacity"), 2);
    manager->MaxHelper();
    EXPECT_EQ(PrefStore::GetInt("CropLevel_HelperSpeed"), 3);
    EXPECT_EQ(notified, 2);
    UpgradesManager::UnSubscribeUpgradeComplete(token);
    manager->UpgradeCompleted();
    EXPECT_EQ(notified, 2);
}

TEST_F(UpgradesManagerTest, UpdateArraysNamesRecordsAfterWhatTheyAre) {
    manager->UpdateArrays();
    // The fixture leaves the names blank, so these come from the enums and from the option's
    // position in its list.
    EXPECT_EQ(manager->GameUpgrades[1].name, "CropLevel");
    EXPECT_EQ(manager->GameUpgrades[1].levelUpgrades[1].name, "HelperSpeed");
    EXPECT_EQ(manager->GameUpgrades[1].levelUpgrades[1].UpgradeOption[3].name, "Lvl3");
}

TEST_F(UpgradesManagerTest, FarmWithoutCatalogueEntryReadsDefaults) {
    // Index 9 is past the three farms in the catalogue.
    manager->MainUpgradeLevel = 9;
    EXPECT_EQ(manager->GetUpgradeLevelNo(UpgradeName::PlayerSpeed), 0);
    manager->IncreaseUpgradeLevel(UpgradeName::PlayerSpeed);  // nowhere to save: nothing written
    // Reading a level must not write either, so the store has to be still empty after both calls.
    EXPECT_TRUE(PrefStore::Current().Entries().empty());
}

}  // namespace
