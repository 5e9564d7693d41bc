#pragma once
// The catalogue of purchasable upgrades per farm kind and the player's level in each. It also names
// the current farm (MainUpgradeLevel), the suffix of almost every saved key of the farm.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/field_rules.h"
#include "platform/core/object.h"

// Farm kinds.
enum class LevelName : int32_t { MilkLevel = 0, CropLevel = 1, ClothLevel = 2, HoneyLevel = 3 };

enum class UpgradeName : int32_t {
    PlayerSpeed = 0,
    PlayerCapacity = 1,
    CowMilkCapacity = 2,
    MilkBottleSpeed = 3,
    CutterSize = 4,
    IceCreamFactoryCapacity = 5,
    IceCreamFactorySpeed = 6,
    TruckCapacity = 7,
    HelperSpeed = 8,
    HelperCapacity = 9,
};

// Member names, as saved keys and scene files write them.
namespace engine {
template <> struct EnumNames<LevelName> {
    static constexpr EnumName<LevelName> values[] = {{"MilkLevel", LevelName::MilkLevel},
                                                     {"CropLevel", LevelName::CropLevel},
                                                     {"ClothLevel", LevelName::ClothLevel},
                                                     {"HoneyLevel", LevelName::HoneyLevel}};
};
template <> struct EnumNames<UpgradeName> {
    static constexpr EnumName<UpgradeName> values[] = {{"PlayerSpeed", UpgradeName::PlayerSpeed},
                                                       {"PlayerCapacity", UpgradeName::PlayerCapacity},
                                                       {"CowMilkCapacity", UpgradeName::CowMilkCapacity},
                                                       {"MilkBottleSpeed", UpgradeName::MilkBottleSpeed},
                                                       {"CutterSize", UpgradeName::CutterSize},
                                                       {"IceCreamFactoryCapacity", UpgradeName::IceCreamFactoryCapacity},
                                                       {"IceCreamFactorySpeed", UpgradeName::IceCreamFactorySpeed},
                                                       {"TruckCapacity", UpgradeName::TruckCapacity},
                                                       {"HelperSpeed", UpgradeName::HelperSpeed},
                                                       {"HelperCapacity", UpgradeName::HelperCapacity}};
};
}  // namespace engine

// The member name; empty for a value outside the enum.
std::string_view NameOf(LevelName value);
std::string_view NameOf(UpgradeName value);

struct UpgradeOption {
    std::string name;
    int32_t price = 0;  // cash to reach this level
    float value = 0;    // the effect at this level

    template <class V> static void Describe(V& v) {
        v.Field("name", &UpgradeOption::name);
        v.Field("price", &UpgradeOption::price);
        v.Field("value", &UpgradeOption::value);
    }
};

struct LevelUpgrades {
    std::string name;
    ::UpgradeName upgradeName = ::UpgradeName::PlayerSpeed;
    // Index = level; entry 0 is the starting level, whose price is never asked for.
    std::vector<::UpgradeOption> UpgradeOption;

    template <class V> static void Describe(V& v) {
        v.Field("name", &LevelUpgrades::name);
        v.Field("upgradeName", &LevelUpgrades::upgradeName);
        v.Field("UpgradeOption", &LevelUpgrades::UpgradeOption);
    }
};

struct GameUpgrades {
    std::string name;
    ::LevelName levelName = ::LevelName::MilkLevel;
    std::vector<LevelUpgrades> levelUpgrades;

    template <class V> static void Describe(V& v) {
        v.Field("name", &GameUpgrades::name);
        v.Field("levelName", &GameUpgrades::levelName);
        v.Field("levelUpgrades", &GameUpgrades::levelUpgrades);
    }
};

using UpgradeCompleteDelegate = std::function<void()>;

class UpgradesManager : public engine::Component {
public:
    static inline engine::Ref<UpgradesManager> instance;

    int32_t MainUpgradeLevel = 0;  // the farm index of this scene
    std::vector<::GameUpgrades> GameUpgrades;  // one entry per farm
    // One notification for every upgrade bought. Static, so a subscriber that wakes before the
    // catalogue of its scene still hears it; subscribers leave when they are disabled.
    static inline engine::Event<> OnUpgradeCompleteEvent;
    bool checkRewardButton = false;

    // The farm being played, the suffix of its saved keys; 0 in a scene without a catalogue.
    static int32_t CurrentFarmIndex() { return instance ? instance->MainUpgradeLevel : 0; }

    void Awake() override;

    int32_t GetUpgradeLevelNo(UpgradeName upgradeName) const;
    int32_t GetUpgradeIndex(UpgradeName upgradeName) const { return GetUpgradeLevelNo(upgradeName); }
    void SetUpgradeLevelNo(UpgradeName updateName, int32_t levelno);
    void SetUpgradeLevelNo(int32_t mainLevel, UpgradeName updateName, int32_t levelno);
    void IncreaseUpgradeLevel(UpgradeName upgradeName);
    void IncreaseUpgradeLevelToMax(int32_t mainLevel, UpgradeName updateName);

    // Answers for the current farm; for an upgrade the farm lacks, the previous answer of the kind.
    int32_t GetUpgradePrice(UpgradeName upgradeName);
    float GetUpgradeValue(UpgradeName upgradeName);
    bool IsUpgradeFullyUnlocked(UpgradeName upgradeName);
    // The highest level of the first entry with that name over all farms; 0 when none.
    int32_t TotalUpgradeOption(UpgradeName upgradeName) const;

    void MaxHelper();
    void MaxPlayer();
    void MaxCutter();

    void UpgradeCompleted();
    static engine::Event<>::Token SubscribeUpgradeComplete(UpgradeCompleteDelegate callback);
    static void UnSubscribeUpgradeComplete(engine::Event<>::Token token);

    // Authoring aid: names every record after what it is.
    void UpdateArrays();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("MainUpgradeLevel", &UpgradesManager::MainUpgradeLevel);
        v.Field("GameUpgrades", &UpgradesManager::GameUpgrades);
        v.Field("checkRewardButton", &UpgradesManager::checkRewardButton);
        v.State("_tempPrice", &UpgradesManager::_tempPrice);
        v.State("_tempValue", &UpgradesManager::_tempValue);
        v.State("_tempUnlocked", &UpgradesManager::_tempUnlocked);
    }

private:
    const ::GameUpgrades* CurrentFarm() const;
    const ::GameUpgrades* Farm(int32_t mainLevel) const;
    const LevelUpgrades* Find(UpgradeName upgradeName) const;
    void MaxOnFirstFarms(std::initializer_list<UpgradeName> upgrades);

    int32_t _tempPrice = 0;
    float _tempValue = 0;
    bool _tempUnlocked = false;
};
