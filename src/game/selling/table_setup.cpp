/*
 * Prepares the unlock zone at start and switches on the saved table if that zone is already
 * unlocked. A choice travels through the preferences: SelectTable saves the id, then EnableTable
 * reads it back, so the save has to come first.
 */
#include "game/selling/table_setup.h"

#include "game/core/saved_keys.h"
#include "game/progression/upgrades_manager.h"
#include "game/rewards/timer_ad.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

std::string TableSetup::MyId() const {
    return SavedKeys::MyId(gameObject()->name(), ID, UpgradesManager::CurrentFarmIndex());
}

int32_t TableSetup::Levelno() const { return engine::PrefStore::GetInt(SavedKeys::MyLevelno(MyId()), 0); }

void TableSetup::SetLevelno(int32_t value) const { engine::PrefStore::SetInt(SavedKeys::MyLevelno(MyId()), value); }

void TableSetup::Start() {
    if (_cashUnlockSystem) {
        // Init runs with the ID, price and unlock mode already set, and IsUnlocked is asked after
        // it.
        _cashUnlockSystem->SetValue(ID, unlockAmount, onRV);
        _cashUnlockSystem->Init();
        _cashUnlockSystem->gameObject()->SetActive(true);
    }
    if (_cashUnlockSystem && _cashUnlockSystem->IsUnlocked()) EnableTable(true);
}

void TableSetup::EnableTable(bool value) {
    int32_t variant = Levelno();
    // Catches a negative number, one past the end and an empty entry; with no tables listed, even
    // the default 0 ends here.
    if (variant < 0 || static_cast<size_t>(variant) >= tables.size() || !tables[static_cast<size_t>(variant)]) {
        engine::Log::Error("TableSetup '", name(), "' has no table variant ", variant);
        return;
    }
    tables[static_cast<size_t>(variant)]->SetActive(value);
}

void TableSetup::SelectTable(int32_t id) {
    SetLevelno(id);
    EnableSelectionCanvas(false);
    EnableTable(true);
}

void TableSetup::SelectTableAd(int32_t id) {
    SelectTable(id);
    if (TimerAd::instance) TimerAd::instance->ResetAdTimer();
}

void TableSetup::EnableSelectionCanvas(bool value) {
    if (selectionCanvas) selectionCanvas->SetActive(value);
}
