/*
 * Keeps one upgrade's level, price and buttons in step with the catalogue and sells its next
 * level. Initialize copies the catalogue's answers into the row's fields, and SetData and
 * SetCashButton then pass them to the widgets. Paid and free purchases meet in Unlock, which saves
 * the new level, notifies subscribers and runs Initialize again. Without an UpgradesManager,
 * Initialize leaves the row as it was.
 */
#include "game/progression/upgrade_option_script.h"

#include <string>

#include "game/core/economy_manager.h"
#include "game/core/ui_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace {

void SetShown(engine::Component* part, bool shown) {
    if (part != nullptr) part->gameObject()->SetActive(shown);
}

}  // namespace

void UpgradeOptionScript::Initialize() {
    UpgradesManager* upgrades = UpgradesManager::instance.get();
    if (upgrades == nullptr) return;
    isFullUnlock = upgrades->IsUpgradeFullyUnlocked(upgradeName);
    // Saved levels count from 0 but players see them from 1: saved level 0 reads "LV. 1".
    currentLevel = upgrades->GetUpgradeLevelNo(upgradeName) + 1;
    // There is no price beyond the highest level: it is never asked for.
    if (!isFullUnlock) currentUnlockAmount = upgrades->GetUpgradePrice(upgradeName);
    SetData();
    SetCashButton();
}

void UpgradeOptionScript::SetData() {
    if (currentLevelText) currentLevelText->text = "LV. " + std::to_string(currentLevel);
    if (unlockAmount) unlockAmount->text = engine::Format::N0(currentUnlockAmount);
}

void UpgradeOptionScript::SetCashButton() {
    if (isFullUnlock) {
        SetShown(cashUnlockButton.get(), false);
        SetShown(rvUnlockButton.get(), false);
        if (fulltextGB) fulltextGB->SetActive(true);
        return;
    }
    if (fulltextGB) fulltextGB->SetActive(false);
    SetShown(cashUnlockButton.get(), true);
    const UpgradesManager* upgrades = UpgradesManager::instance.get();
    // Update repeats this test, so a change of checkRewardButton shows without another Initialize;
    // isFullUnlock stays as Initialize last read it.
    SetShown(rvUnlockButton.get(), upgrades != nullptr && upgrades->checkRewardButton);
}

void UpgradeOptionScript::UnlockByCash() {
    EconomyManager* economy = EconomyManager::instance.get();
    // Nothing to sell without a catalogue, nor beyond the highest level: no cash is taken.
    if (economy == nullptr || !UpgradesManager::instance || isFullUnlock) return;
    if (economy->GetMainCash() < currentUnlockAmount) {
        if (UiManager::instance) UiManager::instance->OpenInAppPanel();
        return;
    }
    // Spend has to come before Unlock, whose Initialize replaces currentUnlockAmount with the
    // price of the level after this one.
    economy->Spend(currentUnlockAmount, CashFlow::upgrades);
    Unlock();
}

void UpgradeOptionScript::Unlock() {
    UpgradesManager* upgrades = UpgradesManager::instance.get();
    if (upgrades == nullptr) {
        engine::Log::Error("UpgradeOptionScript: no UpgradesManager to raise ", NameOf(upgradeName), " in");
        return;
    }
    // The level is saved before the event fires, so subscribers that query the catalogue already
    // get the new one.
    upgrades->IncreaseUpgradeLevel(upgradeName);
    upgrades->UpgradeCompleted();
    Initialize();
}

void UpgradeOptionScript::UpdateGbName() {
    gameObject()->SetName(std::to_string(transform()->GetSiblingIndex()) + "-" + std::string(NameOf(upgradeName)));
}
