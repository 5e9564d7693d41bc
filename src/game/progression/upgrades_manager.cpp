/*
 * Answers price, value and level questions by joining two sources: the authored table in
 * GameUpgrades and the level numbers saved in PrefStore. Queries for the current farm go through
 * CurrentFarm and Find to a table, then use the saved level as the index into its options. Setters
 * write the level but do not notify; UpgradeCompleted does that as a separate step, so callers
 * save first and raise the event afterwards. The _temp fields hold the last good answers as
 * fallbacks.
 */
#include "game/progression/upgrades_manager.h"

#include <algorithm>

#include "game/core/saved_keys.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

std::string_view NameOf(LevelName value) {
    // EnumToName can give null, and building a string_view from a null pointer is undefined, hence
    // the explicit empty view.
    const char* name = engine::EnumToName(value);
    return name ? name : std::string_view{};
}

std::string_view NameOf(UpgradeName value) {
    const char* name = engine::EnumToName(value);
    return name ? name : std::string_view{};
}

namespace {

// The key uses the farm's kind, not its index, so two entries with the same levelName share their
// saved levels.
std::string LevelKey(const GameUpgrades& farm, UpgradeName upgradeName) {
    return SavedKeys::UpgradeLevel(NameOf(farm.levelName), NameOf(upgradeName));
}

}  // namespace

void UpgradesManager::Awake() { instance = this; }

const GameUpgrades* UpgradesManager::Farm(int32_t mainLevel) const {
    if (mainLevel < 0 || static_cast<size_t>(mainLevel) >= GameUpgrades.size()) return nullptr;
    return &GameUpgrades[static_cast<size_t>(mainLevel)];
}

const GameUpgrades* UpgradesManager::CurrentFarm() const {
    // The type needs its leading :: because inside the class GameUpgrades names the vector member.
    // The pointer refers into that vector, so it must not be kept across a change in the vector's
    // size.
    const ::GameUpgrades* farm = Farm(MainUpgradeLevel);
    if (farm == nullptr)
        engine::Log::Error("UpgradesManager: no catalogue entry for farm ", MainUpgradeLevel, " (", GameUpgrades.size(),
                           " entries)");
    return farm;
}

const LevelUpgrades* UpgradesManager::Find(UpgradeName upgradeName) const {
    const ::GameUpgrades* farm = CurrentFarm();
    if (farm == nullptr) return nullptr;
    // With duplicate entries for one upgrade, the first one wins.
    for (const LevelUpgrades& upgrade : farm->levelUpgrades)
        if (upgrade.upgradeName == upgradeName) return &upgrade;
    return nullptr;
}

int32_t UpgradesManager::GetUpgradeLevelNo(UpgradeName upgradeName) const {
    const ::GameUpgrades* farm = CurrentFarm();
    // 0 stands both for a level never saved and for a missing farm entry.
    return farm ? engine::PrefStore::GetInt(LevelKey(*farm, upgradeName), 0) : 0;
}

void UpgradesManager::SetUpgradeLevelNo(UpgradeName updateName, int32_t levelno) {
    SetUpgradeLevelNo(MainUpgradeLevel, updateName, levelno);
}

void UpgradesManager::SetUpgradeLevelNo(int32_t mainLevel, UpgradeName updateName, int32_t levelno) {
    const ::GameUpgrades* farm = Farm(mainLevel);
    if (farm == nullptr) {
        engine::Log::Error("UpgradesManager: cannot save a level for farm ", mainLevel, ": no catalogue entry");
        return;
    }
    // The level is stored as given, without clamping to the table; the readers cope with values
    // outside it.
    engine::PrefStore::SetInt(LevelKey(*farm, updateName), levelno);
}

void UpgradesManager::IncreaseUpgradeLevel(UpgradeName upgradeName) {
    SetUpgradeLevelNo(upgradeName, GetUpgradeLevelNo(upgradeName) + 1);
}

void UpgradesManager::IncreaseUpgradeLevelToMax(int32_t mainLevel, UpgradeName updateName) {
    SetUpgradeLevelNo(mainLevel, updateName, TotalUpgradeOption(updateName));
}

int32_t UpgradesManager::GetUpgradePrice(UpgradeName upgradeName) {
    const LevelUpgrades* upgrade = Find(upgradeName);
    if (upgrade == nullptr) return _tempPrice;
    // Entry n holds the cost of reaching level n, so at saved level 0 the price comes from entry
    // 1. The max keeps a negative saved level from turning into a huge size_t.
    auto next = static_cast<size_t>(std::max(0, GetUpgradeLevelNo(upgradeName) + 1));
    if (next >= upgrade->UpgradeOption.size()) {
        // Callers ask only while a level is left to buy; keep the last answer rather than invent a price.
        engine::Log::Error("UpgradesManager: ", NameOf(upgradeName), " has no level ", next, " to price");
        return _tempPrice;
    }
    _tempPrice = upgrade->UpgradeOption[next].price;
    return _tempPrice;
}

float UpgradesManager::GetUpgradeValue(UpgradeName upgradeName) {
    const LevelUpgrades* upgrade = Find(upgradeName);
    if (upgrade == nullptr || upgrade->UpgradeOption.empty()) return _tempValue;
    auto level = static_cast<size_t>(std::max(0, GetUpgradeLevelNo(upgradeName)));
    if (level >= upgrade->UpgradeOption.size()) {
        // A level saved before the table shrank: the player keeps the best value the table offers.
        engine::Log::Warning("UpgradesManager: saved level ", level, " of ", NameOf(upgradeName),
                             " is beyond the table; using the highest level");
        // With three entries, a saved level of 5 reads entry 2. The saved number itself is left
        // alone, so a table that grows again honours it.
        level = upgrade->UpgradeOption.size() - 1;
    }
    _tempValue = upgrade->UpgradeOption[level].value;
    return _tempValue;
}

bool UpgradesManager::IsUpgradeFullyUnlocked(UpgradeName upgradeName) {
    const LevelUpgrades* upgrade = Find(upgradeName);
    if (upgrade == nullptr) return _tempUnlocked;
    // Three entries make level 2 the highest. The size is made signed before subtracting, so an
    // empty table gives -1 and level 0 already counts as fully unlocked.
    _tempUnlocked = GetUpgradeLevelNo(upgradeName) >= static_cast<int32_t>(upgrade->UpgradeOption.size()) - 1;
    return _tempUnlocked;
}

int32_t UpgradesManager::TotalUpgradeOption(UpgradeName upgradeName) const {
    for (const ::GameUpgrades& farm : GameUpgrades)
        for (const LevelUpgrades& upgrade : farm.levelUpgrades)
            if (upgrade.upgradeName == upgradeName) return std::max(0, static_cast<int32_t>(upgrade.UpgradeOption.size()) - 1);
    return 0;
}

// Covers farm indexes 0 to 2. An index without a catalogue entry is logged and skipped by
// SetUpgradeLevelNo, and subscribers hear one event after all the levels are saved.
void UpgradesManager::MaxOnFirstFarms(std::initializer_list<UpgradeName> upgrades) {
    for (int32_t farm = 0; farm < 3; ++farm)
        for (UpgradeName upgrade : upgrades) IncreaseUpgradeLevelToMax(farm, upgrade);
    UpgradeCompleted();
}

void UpgradesManager::MaxHelper() { MaxOnFirstFarms({UpgradeName::HelperCapacity, UpgradeName::HelperSpeed}); }
void UpgradesManager::MaxPlayer() { MaxOnFirstFarms({UpgradeName::PlayerCapacity, UpgradeName::PlayerSpeed}); }
void UpgradesManager::MaxCutter() { MaxOnFirstFarms({UpgradeName::CutterSize}); }

void UpgradesManager::UpgradeCompleted() {
    if (!OnUpgradeCompleteEvent.empty()) OnUpgradeCompleteEvent.Invoke();
}

// std::function objects cannot be compared with each other, so a subscriber must keep the returned
// token to unsubscribe later.
engine::Event<>::Token UpgradesManager::SubscribeUpgradeComplete(UpgradeCompleteDelegate callback) {
    return OnUpgradeCompleteEvent.Subscribe(std::move(callback));
}

void UpgradesManager::UnSubscribeUpgradeComplete(engine::Event<>::Token token) {
    OnUpgradeCompleteEvent.Unsubscribe(token);
}

void UpgradesManager::UpdateArrays() {
    for (::GameUpgrades& farm : GameUpgrades) {
        farm.name = std::string(NameOf(farm.levelName));
        for (LevelUpgrades& upgrade : farm.levelUpgrades) {
            upgrade.name = std::string(NameOf(upgrade.upgradeName));
            // Numbers match the level index, so the starting entry becomes "Lvl0". Saved keys are
            // built from the enum names, so renaming records here leaves saved levels reachable.
            for (size_t i = 0; i < upgrade.UpgradeOption.size(); ++i) upgrade.UpgradeOption[i].name = "Lvl" + std::to_string(i);
        }
    }
}
