#pragma once
// One row of the upgrade panel: an upgrade of the catalogue with its level, the price of the next
// level and a cash button (and an ad button when the catalogue offers ads); at the highest level
// only the "full" marker shows. Rows re-read the catalogue whenever they are shown and after each
// purchase.
#include <cstdint>

#include "game/progression/upgrades_manager.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class UpgradeOptionScript : public engine::Component {
public:
    ::UpgradeName upgradeName = ::UpgradeName::PlayerSpeed;
    engine::Ref<engine::Button> cashUnlockButton;
    engine::Ref<engine::Button> rvUnlockButton;
    engine::Ref<engine::TextGraphic> unlockAmount;
    engine::Ref<engine::TextGraphic> currentLevelText;
    engine::Ref<engine::GameObject> fulltextGB;  // shown at the highest level

    int32_t currentUnlockAmount = 0;  // price of the next level
    int32_t currentLevel = 0;         // level + 1
    bool isFullUnlock = false;

    void OnEnable() override { Initialize(); }
    void Update() override { SetCashButton(); }

    void Initialize();
    void SetData();
    void SetCashButton();
    // The cash button: buys the next level when the balance allows, else opens the shop.
    void UnlockByCash();
    // Buy the next level without taking cash (the ad button's reward and authored calls).
    void UnlockFreeByRV() { Unlock(); }
    void ClaimedByRV() { Unlock(); }
    void DoUnlock() { Unlock(); }
    void NotClaimedByRV() {}
    void PlayClickSound() {}
    void PlayUnlockUnable() {}
    // Authoring aid: names the row after its place and its upgrade.
    void UpdateGbName();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("upgradeName", &UpgradeOptionScript::upgradeName);
        v.Field("cashUnlockButton", &UpgradeOptionScript::cashUnlockButton);
        v.Field("rvUnlockButton", &UpgradeOptionScript::rvUnlockButton);
        v.Field("unlockAmount", &UpgradeOptionScript::unlockAmount);
        v.Field("currentLevelText", &UpgradeOptionScript::currentLevelText);
        v.Field("fulltextGB", &UpgradeOptionScript::fulltextGB);
        v.State("currentUnlockAmount", &UpgradeOptionScript::currentUnlockAmount);
        v.State("currentLevel", &UpgradeOptionScript::currentLevel);
        v.State("isFullUnlock", &UpgradeOptionScript::isFullUnlock);
    }

private:
    // One level up in the catalogue, then everything that reads it hears of it and the row shows
    // the new level.
    void Unlock();
};
