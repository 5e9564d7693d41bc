// Saved keys are the save format: a changed text loses players' progress. Each builder against the
// exact text it must produce.
#include "game/core/saved_keys.h"

#include <gtest/gtest.h>

namespace {

// Builds keys from fixed sample ids and compares each with a literal text, so a changed prefix,
// separator or order of parts shows up as a mismatch. The key constants go through the same table
// as the builders, and the numeric defaults are checked after it.
TEST(SavedKeysTest, BuildersProduceTheExactKeyTexts) {
    using namespace SavedKeys;
    // MyId joins its parts with no separator: "CowPen", 3 and 1 give "CowPen31". The first row
    // checks this text by itself, and the rows built from id rely on it.
    const std::string id = MyId("CowPen", 3, 1);
    struct Case {
        std::string built;
        const char* expected;
    };
    // Underscores and letter case are part of a key. MyLevelno_ and MyLevelNo_ differ in one
    // letter and are two different keys, and some prefixes, such as firstTime, join the id
    // directly.
    const Case cases[] = {
        {id, "CowPen31"},
        {std::string(kMainLevelNo), "main_levelno"},
        {std::string(kOneTime), "OneTime"},
        {std::string(kMainCash), "MainCash"},
        {StartCashLevel(0), "StartCash_Level0"},
        {FirstEverGrassBundle("Farm0"), "FirstEverGrassBundleFarm0"},
        {MyLevelno(id), "MyLevelno_CowPen31"},
        {RackLevelNo("Rack20"), "MyLevelNo_Rack20"},
        {Price(id), "price_CowPen31"},
        {FirstTime(id), "firstTimeCowPen31"},
        {Unlock(id), "unlock_CowPen31"},
        {ZoneFirstPrice("Zone", 4), "FirstPrice_Zone4"},
        {FirstPrice(MyId("Station", 2, 0)), "FirstPrice_Station20"},
        {StationLevel(MyId("Station", 2, 0)), "level_Station20"},
        {TimeKey("Trough", id), "Time_TroughCowPen31"},
        {CowFoodSaved(id), "CowFoodSavedCowPen31"},
        {CowMilkSaved(id), "CowMilkSavedCowPen31"},
        {IceFactorySaved("Site10"), "IceFactorySavedSite10"},
        {LooseAnimals("Animals11"), "LooseAnimalsAnimals11"},
        {FirstTruckUnlock(1), "FirstTruckUnlock1"},
        {UpgradeLevel("MilkLevel", "PlayerSpeed"), "MilkLevel_PlayerSpeed"},
        {std::string(kIncomeValue), "incomeValue"},
        {OnBoarding("PickCash", "Farm0"), "OnBoardingPickCashFarm0"},
        {std::string(kRvRewardsController), "RV_RewardsController"},
        {FirstTimeRvRewards("SpeedOffer"), "FirstTime+RV_RewardsSpeedOffer"},
        {std::string(kTimeTarget), "timeTarget"},
        {std::string(kActive), "Active"},
        {std::string(kHours), "hours"},
        {std::string(kMins), "mins"},
        {std::string(kCanPlaySound), "canPlaySound"},
        {std::string(kCanHaptic), "canHaptic"},
        {std::string(kSoundState), "SoundState"},
        {std::string(kHapticState), "HapticState"},
        {std::string(kRateUsDemo), "rateusDemo"},
    };
    // EXPECT rather than ASSERT keeps the loop going after a mismatch, so one run lists every
    // changed key.
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
    // These values are pinned as well: changing one fails here even when every key text still
    // matches.
    EXPECT_EQ(kRackLevelNoDefault, 2);
    EXPECT_EQ(kIncomeValueDefault, 1);
    EXPECT_FLOAT_EQ(kTimeDefault, 1.0f);
    EXPECT_EQ(kCanPlaySoundDefault, 1);
    EXPECT_EQ(kCanHapticDefault, 1);
}

}  // namespace
