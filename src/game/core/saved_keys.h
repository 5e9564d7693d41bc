#pragma once
// Every PrefStore key the game reads or writes, in one table. Keys are part of the save format:
// never change a text here, or players lose their progress.
//
// Fixed keys are constants; keys with a dynamic part are built by the functions below. Many keys end
// in an object's identity text (MyId): its scene object name, its integer ID and the farm index,
// joined with no separator, so equal names on different farms keep separate state.
#include <cstdint>
#include <string>
#include <string_view>

namespace SavedKeys {

// Identity text of a saved object: "CowPen" + 3 + farm 1 -> "CowPen31".
inline std::string MyId(std::string_view objectName, int32_t id, int32_t farm) {
    return std::string(objectName) + std::to_string(id) + std::to_string(farm);
}

inline std::string Join(std::string_view prefix, std::string_view suffix) {
    return std::string(prefix) + std::string(suffix);
}

// ---- scene flow and economy
inline constexpr std::string_view kMainLevelNo = "main_levelno";  // int, farms completed
inline constexpr std::string_view kOneTime = "OneTime";           // int, 1 after the first level scene ever
inline constexpr std::string_view kMainCash = "MainCash";         // int, the cash balance
inline constexpr std::string_view kStartCashLevelPrefix = "StartCash_Level";
inline std::string StartCashLevel(int32_t farm) { return Join(kStartCashLevelPrefix, std::to_string(farm)); }

// ---- products
inline constexpr std::string_view kFirstEverGrassBundlePrefix = "FirstEverGrassBundle";
inline std::string FirstEverGrassBundle(std::string_view activeSceneName) {
    return Join(kFirstEverGrassBundlePrefix, activeSceneName);
}

// ---- stations with a chosen variant, a price or an unlocked flag (suffix: the owner's MyId)
inline constexpr std::string_view kMyLevelnoPrefix = "MyLevelno_";  // fields, pens, factory sites, table stations
inline std::string MyLevelno(std::string_view myId) { return Join(kMyLevelnoPrefix, myId); }
inline constexpr std::string_view kRackLevelNoPrefix = "MyLevelNo_";  // rack stations: capital N
inline constexpr int32_t kRackLevelNoDefault = 2;
inline std::string RackLevelNo(std::string_view myId) { return Join(kRackLevelNoPrefix, myId); }

inline constexpr std::string_view kPricePrefix = "price_";  // pens, unlock zones, upgrade stations
inline std::string Price(std::string_view myId) { return Join(kPricePrefix, myId); }
inline constexpr std::string_view kFirstTimePrefix = "firstTime";  // price seeded once
inline std::string FirstTime(std::string_view myId) { return Join(kFirstTimePrefix, myId); }
inline constexpr std::string_view kUnlockPrefix = "unlock_";
inline std::string Unlock(std::string_view myId) { return Join(kUnlockPrefix, myId); }
// Full price: unlock zones pass name + ID (no farm index, shared by all farms); upgrade stations
// pass their MyId.
inline constexpr std::string_view kFirstPricePrefix = "FirstPrice_";
inline std::string FirstPrice(std::string_view suffix) { return Join(kFirstPricePrefix, suffix); }
inline std::string ZoneFirstPrice(std::string_view zoneName, int32_t id) {
    return Join(kFirstPricePrefix, std::string(zoneName) + std::to_string(id));
}
inline constexpr std::string_view kStationLevelPrefix = "level_";  // upgrade stations
inline std::string StationLevel(std::string_view myId) { return Join(kStationLevelPrefix, myId); }

// ---- production
inline constexpr std::string_view kTimePrefix = "Time_";  // float seconds per portion or per input
inline constexpr float kTimeDefault = 1.0f;
inline std::string TimeKey(std::string_view objectName, std::string_view ownerMyId) {
    return Join(kTimePrefix, std::string(objectName) + std::string(ownerMyId));
}
inline constexpr std::string_view kCowFoodSavedPrefix = "CowFoodSaved";
inline std::string CowFoodSaved(std::string_view penMyId) { return Join(kCowFoodSavedPrefix, penMyId); }
inline constexpr std::string_view kCowMilkSavedPrefix = "CowMilkSaved";
inline std::string CowMilkSaved(std::string_view penMyId) { return Join(kCowMilkSavedPrefix, penMyId); }
inline constexpr std::string_view kIceFactorySavedPrefix = "IceFactorySaved";
inline std::string IceFactorySaved(std::string_view siteMyId) { return Join(kIceFactorySavedPrefix, siteMyId); }
inline constexpr std::string_view kLooseAnimalsPrefix = "LooseAnimals";  // int, animals out in a yard
inline std::string LooseAnimals(std::string_view yardMyId) { return Join(kLooseAnimalsPrefix, yardMyId); }

// ---- trucks
inline constexpr std::string_view kFirstTruckUnlockPrefix = "FirstTruckUnlock";
inline std::string FirstTruckUnlock(int32_t farm) { return Join(kFirstTruckUnlockPrefix, std::to_string(farm)); }

// ---- upgrades: farm kind + "_" + upgrade kind, e.g. "MilkLevel_PlayerSpeed"
inline std::string UpgradeLevel(std::string_view levelName, std::string_view upgradeName) {
    return std::string(levelName) + "_" + std::string(upgradeName);
}
inline constexpr std::string_view kIncomeValue = "incomeValue";
inline constexpr int32_t kIncomeValueDefault = 1;

// ---- onboarding: 1 once a non-repeating hint was finished in that scene
inline constexpr std::string_view kOnBoardingPrefix = "OnBoarding";
inline std::string OnBoarding(std::string_view hintName, std::string_view activeSceneName) {
    return Join(kOnBoardingPrefix, std::string(hintName) + std::string(activeSceneName));
}

// ---- rewards
inline constexpr std::string_view kRvRewardsController = "RV_RewardsController";
inline constexpr std::string_view kFirstTimeRvRewardsPrefix = "FirstTime+RV_Rewards";
inline std::string FirstTimeRvRewards(std::string_view offerObjectName) {
    return Join(kFirstTimeRvRewardsPrefix, offerObjectName);
}
inline constexpr std::string_view kTimeTarget = "timeTarget";  // string, empty when absent
inline constexpr std::string_view kActive = "Active";
inline constexpr std::string_view kHours = "hours";
inline constexpr std::string_view kMins = "mins";

// ---- settings
inline constexpr std::string_view kCanPlaySound = "canPlaySound";
inline constexpr int32_t kCanPlaySoundDefault = 1;
inline constexpr std::string_view kCanHaptic = "canHaptic";
inline constexpr int32_t kCanHapticDefault = 1;
inline constexpr std::string_view kSoundState = "SoundState";
inline constexpr std::string_view kHapticState = "HapticState";
inline constexpr std::string_view kRateUsDemo = "rateusDemo";

}  // namespace SavedKeys
