#include "game/production/factory_setup.h"

#include "game/core/saved_keys.h"
#include "game/progression/upgrades_manager.h"
#include "game/rewards/timer_ad.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

using engine::PrefStore;

namespace {

void SetActive(engine::GameObject* object, bool value) {
    if (object != nullptr) object->SetActive(value);
}

}  // namespace

std::string FactorySetup::MyId() const {
    return SavedKeys::MyId(gameObject()->name(), ID, UpgradesManager::CurrentFarmIndex());
}

int32_t FactorySetup::Levelno() const { return PrefStore::GetInt(SavedKeys::MyLevelno(MyId()), 0); }

void FactorySetup::SetLevelno(int32_t value) const { PrefStore::SetInt(SavedKeys::MyLevelno(MyId()), value); }

// The zone learns the site's identity and price and is shown in every case: its own saved state
// decides what it looks like. An unlocked site shows its machine with the saved variant.
void FactorySetup::Start() {
    if (!_cashUnlockSystem) {
        engine::Log::Error("FactorySetup ", name(), ": no CashUnlockSystem to buy it with");
        return;
    }
    _cashUnlockSystem->SetValue(ID, unlockAmount, false);
    _cashUnlockSystem->Init();
    _cashUnlockSystem->gameObject()->SetActive(true);
    if (upgradeTriggerScript) {
        upgradeTriggerScript->ID = ID;
        upgradeTriggerScript->Init();
    }
    if (_cashUnlockSystem->IsUnlocked()) EnableFactory(true);
}

void FactorySetup::EnableFactory(bool value) {
    SetActive(factory.get(), value);
    int32_t variant = Levelno();
    if (variant >= 0 && static_cast<size_t>(variant) < icecreamlogos.size()) SetActive(icecreamlogos[static_cast<size_t>(variant)].get(), value);
    if (upgradeTriggerScript) SetActive(upgradeTriggerScript->gameObject(), value);
}

void FactorySetup::Choose(int32_t id) {
    SetLevelno(id);
    SetActive(selectionCanvas.get(), false);
    EnableFactory(true);
}

void FactorySetup::SelectIcecream(int32_t id) { Choose(id); }

// Bound to the panel's rewarded choice: the reward is the variant itself (no ad is shown here).
void FactorySetup::SelectIcecreamAd(int32_t id) {
    engine::Log::Debug("Player receives reward");
    Choose(id);
    if (TimerAd::instance) TimerAd::instance->ResetAdTimer();
}

void FactorySetup::EnableSelectionCanvas(bool value) { SetActive(selectionCanvas.get(), value); }
