/*
 * Sets up two sorts of buyable field whose chosen kind, Levelno, is saved per field and farm.
 * Start hands the unlock zone its data and then calls Init, which registers the field, collects
 * its child scripts and, if the field is unlocked, shows the saved kind and has the object pool
 * spawn for it. The selection methods save the new kind and then run that same display step.
 */
#include "game/production/field.h"

#include "game/core/object_pool.h"
#include "game/core/saved_keys.h"
#include "game/production/fields_manager.h"
#include "game/progression/upgrades_manager.h"
#include "game/rewards/timer_ad.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/monetization/ad_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

// Logs a missing pool and returns null, so callers skip the spawning and the rest of the field
// still works.
ObjectPool* Pool() {
    if (!ObjectPool::SharedInstance) engine::Log::Error("Field: the level has no ObjectPool for its bundles");
    return ObjectPool::SharedInstance.get();
}

void RegisterField(Field* field) {
    if (FieldsManager::instance)
        FieldsManager::instance->SetField(field);
    else
        engine::Log::Error("Field ", field->gameObject()->name(), ": the level has no FieldsManager");
}

}  // namespace

// ---------------------------------------------------------------- Field

std::string Field::MyId() const { return SavedKeys::MyId(gameObject()->name(), ID, UpgradesManager::CurrentFarmIndex()); }

// Gives 0 when nothing is saved, so a field without a choice reads the same as one with kind 0.
int32_t Field::Levelno() const { return engine::PrefStore::GetInt(SavedKeys::MyLevelno(MyId()), 0); }

void Field::SetLevelno(int32_t value) { engine::PrefStore::SetInt(SavedKeys::MyLevelno(MyId()), value); }

// The zone learns the field's identity and price before it initialises.
void Field::Start() {
    if (_cashUnlockSystem) {
        _cashUnlockSystem->onRVAd = false;
        _cashUnlockSystem->ID = ID;
        _cashUnlockSystem->unlockAmount = unlockAmount;
        _cashUnlockSystem->Init();
    } else {
        // Without a zone the field is still activated and initialised below.
        engine::Log::Error("Field ", gameObject()->name(), ": no CashUnlockSystem to buy it with");
    }
    gameObject()->SetActive(true);
    Init();
}

void Field::EnableSelectionCanvas(bool value) { SetActive(selectionCanvas, value); }

// ---------------------------------------------------------------- CorpSetup

void CorpSetup::Init() {
    RegisterField(this);
    // Emptied first, so that running Init again does not list the same crops twice.
    _foodScript.clear();
    for (Food* food : GetComponentsInChildren<Food>(true)) _foodScript.emplace_back(food);
    if (Unlocked()) {
        EnableCropArea(true);
        OpenCrop();
    } else {
        EnableCropArea(false);
    }
}

void CorpSetup::EnableCropArea(bool value) {
    SetActive(corpPatch, value);
    SetActive(areaTrigger, value);
}

// Takes the kind from the saved value rather than a parameter, so SetLevelno must come before it.
void CorpSetup::OpenCrop() {
    int32_t kind = Levelno();
    for (auto it = _foodScript.rbegin(); it != _foodScript.rend(); ++it)
        if (*it) (*it)->EnableCrop(kind);
    // Started on the pool, so the delayed spawning belongs to the pool and not to this field.
    if (ObjectPool* pool = Pool()) pool->StartCoroutine(pool->SpawnPoolsDelay(kind));
}

void CorpSetup::SelectCrop(int32_t id) {
    SetLevelno(id);
    OpenCrop();
    EnableCropArea(true);
    CloseSelection();
}

// No ad is shown here: the choice is applied at once, and the ad timer is reset afterwards.
void CorpSetup::SelectCropAd(int32_t id) {
    engine::Log::Debug("Player receives reward");
    SetLevelno(id);
    CloseSelection();
    OpenCrop();
    EnableCropArea(true);
    if (TimerAd::instance) TimerAd::instance->ResetAdTimer();
}

// ---------------------------------------------------------------- GrassFieldSetup

void GrassFieldSetup::Init() {
    RegisterField(this);
    _grassScripts.clear();
    for (GrassScript* grass : GetComponentsInChildren<GrassScript>(true)) _grassScripts.emplace_back(grass);
    bool unlocked = Unlocked();
    if (unlocked) SetColors();
    SetActive(grassTrigger, unlocked);
}

// Turns on the object for the saved kind but does not turn off the others. Kind 2 needs at least
// three entries in foodFactory; a kind out of range is logged, and the pool is still asked to
// spawn it.
void GrassFieldSetup::SetColors() {
    int32_t kind = Levelno();
    if (kind >= 0 && static_cast<size_t>(kind) < foodFactory.size())
        SetActive(foodFactory[static_cast<size_t>(kind)], true);
    else
        engine::Log::Error("GrassFieldSetup ", gameObject()->name(), ": no food object for grass kind ", kind);
    if (ObjectPool* pool = Pool()) pool->SpawnPools(kind);
}

// The kind is saved first because SetColors reads it back through Levelno.
void GrassFieldSetup::ChooseGrass(int32_t id) {
    SetLevelno(id);
    SetColors();
    EnableGrass(true);
    CloseSelection();
}

void GrassFieldSetup::SelectGrass(int32_t id) { ChooseGrass(id); }

void GrassFieldSetup::SelectGrassAd(int32_t id) {
    Tern::Analytics::AnalyticsManager::TrackDesignEvent("unlock_factory_", static_cast<float>(ID));
    CloseSelection();
    // The callback may run after the field is gone, so it holds a Ref and tests it before use.
    engine::Ref<GrassFieldSetup> self = this;
    // The panel is already closed by now; the grass is chosen and the ad timer reset only once
    // this callback runs.
    Tern::Monetization::AdManager::ShowRewardedVideo("Unlock factory", [self, id](bool) {
        if (!self) return;
        engine::Log::Debug("Player receives reward");
        self->ChooseGrass(id);
        if (TimerAd::instance) TimerAd::instance->ResetAdTimer();
    });
}

void GrassFieldSetup::EnableGrass(bool value) { SetActive(grassTrigger, value); }
