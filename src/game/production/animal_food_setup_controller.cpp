/*
 * Runs one animal pen from locked, through bought, to stocked with a chosen animal, keeping price,
 * purchase flag and animal index in PrefStore under the pen's id. Start restores the saved state
 * and hands identity and price to the unlock zone. After a purchase, SetUnlocked saves the flag
 * and opens the selection panel; a choice, direct or after a rewarded video, goes through
 * ChooseAnimal, which saves the index, reveals the pen and moves the farmer away. The in-memory
 * unlocked flag turns true only when CheckUnlocking reads the saved one.
 */
#include "game/production/animal_food_setup_controller.h"

#include "game/core/saved_keys.h"
#include "game/player/player_controller.h"
#include "game/production/animal_food_trigger.h"
#include "game/production/food_collect_trigger.h"
#include "game/progression/upgrades_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/tween/tween_animation.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/monetization/ad_manager.h"

using engine::PrefStore;

namespace {

void SetActive(engine::GameObject* object, bool value) {
    if (object != nullptr) object->SetActive(value);
}

}  // namespace

std::string AnimalFoodSetupController::MyId() const {
    return SavedKeys::MyId(gameObject()->name(), ID, UpgradesManager::CurrentFarmIndex());
}

// With nothing saved this is 0, the first entry of allAnimals.
int32_t AnimalFoodSetupController::Levelno() const { return PrefStore::GetInt(SavedKeys::MyLevelno(MyId()), 0); }

void AnimalFoodSetupController::SetLevelno(int32_t value) const { PrefStore::SetInt(SavedKeys::MyLevelno(MyId()), value); }

int32_t AnimalFoodSetupController::UnlockAmount() const { return PrefStore::GetInt(SavedKeys::Price(MyId()), 0); }

void AnimalFoodSetupController::SetUnlockAmount(int32_t value) const { PrefStore::SetInt(SavedKeys::Price(MyId()), value); }

// Fetched here because Init, run from Start, already uses it for a pen that is unlocked.
void AnimalFoodSetupController::Awake() { unlockingDependencies = GetComponent<UnlockingDependencies>(); }

// The zone learns the pen's identity and price, and is shown in every case: its own saved state
// decides what it looks like.
void AnimalFoodSetupController::Start() {
    Init();
    if (!animalUnlockTrigger) {
        engine::Log::Error("AnimalFoodSetupController ", name(), ": no CashUnlockSystem to buy it with");
        return;
    }
    animalUnlockTrigger->ID = ID;
    animalUnlockTrigger->unlockAmount = unlockAmount;
    animalUnlockTrigger->onRVAd = onRVAd;
    animalUnlockTrigger->Init();
    // Needed for a bought pen, whose zone SetTriggers has just switched off inside Init.
    animalUnlockTrigger->gameObject()->SetActive(true);
}

void AnimalFoodSetupController::Init() {
    std::string firstTime = SavedKeys::FirstTime(MyId());
    // The authored price is stored only on the first run. Later runs leave the saved amount alone,
    // even if unlockAmount has been changed since.
    if (PrefStore::GetInt(firstTime, 0) == 0) {
        PrefStore::SetInt(firstTime, 1);
        SetUnlockAmount(unlockAmount);
    }
    // Must come before SetTriggers and the branch below, which both read unlocked.
    CheckUnlocking();
    SetTriggers();
    if (unlocked) {
        // A pen bought earlier gets its parts at full scale and zero rotation directly, without
        // the tweens AnimateSetup plays after a fresh choice.
        UnlockedAnimateSetup();
        PreUnlockedSettings();
    } else {
        PreLockedSettings();
    }
}

void AnimalFoodSetupController::CheckUnlocking() {
    // Goes one way: once true, the flag is not read again or cleared here.
    if (!unlocked) unlocked = PrefStore::GetInt(SavedKeys::Unlock(MyId()), 0) == 1;
}

void AnimalFoodSetupController::SetTriggers() {
    if (foodCollectTrigger) SetActive(foodCollectTrigger->gameObject(), unlocked);
    if (animalFoodTrigger) SetActive(animalFoodTrigger->gameObject(), unlocked);
    if (animalUnlockTrigger) SetActive(animalUnlockTrigger->gameObject(), !unlocked);
}

void AnimalFoodSetupController::UnlockedAnimateSetup() {
    for (const auto& part : animatingGbs) {
        if (!part) continue;
        part->transform()->SetLocalScale({1, 1, 1});
        part->transform()->SetLocalRotation(engine::Quaternion::identity());
    }
}

void AnimalFoodSetupController::PreUnlockedSettings() {
    EnableCow();
    SetActive(animalSetupGb.get(), true);
    if (unlockingDependencies) unlockingDependencies->OnUnlocked();
}

void AnimalFoodSetupController::PreLockedSettings() { SetActive(animalSetupGb.get(), false); }

void AnimalFoodSetupController::EnableCow() {
    // Hides every model first, so only the one at the saved index is left showing.
    for (const auto& model : allAnimals) SetActive(model.get(), false);
    SetActive(GetGow(), true);
}

// An index outside the list is logged and gives null, which SetActive ignores, so the pen then
// shows no animal.
engine::GameObject* AnimalFoodSetupController::GetGow() const {
    int32_t index = Levelno();
    if (index >= 0 && static_cast<size_t>(index) < allAnimals.size()) return allAnimals[static_cast<size_t>(index)].get();
    engine::Log::Error("AnimalFoodSetupController ", name(), ": no animal ", index);
    return nullptr;
}

void AnimalFoodSetupController::SetUnlocked() {
    // The panel opens only while the in-memory flag is false, and this method leaves that flag
    // alone. If the run ends before a choice, the next Init finds the pen unlocked and shows the
    // animal at the saved index, 0 by default.
    EnableSelectionCanvas(true);
    PrefStore::SetInt(SavedKeys::Unlock(MyId()), 1);
    PlayUnlockParticle();
}

void AnimalFoodSetupController::PlayUnlockParticle() { SetActive(unlockParticles.get(), true); }

// Closing works in either state; opening is refused once the pen is unlocked in memory.
void AnimalFoodSetupController::EnableSelectionCanvas(bool value) { SetActive(selectionCanvas.get(), value && !unlocked); }

std::string AnimalFoodSetupController::UnlockItemEvent(const char* prefix) const {
    engine::Transform* parent = transform()->parent();
    // Parent "Barn" with ID 3 and prefix "unlock_item_" gives "unlock_item_Barn3"; without a
    // parent the name part is empty.
    return prefix + (parent ? parent->gameObject()->name() : std::string()) + std::to_string(ID);
}

void AnimalFoodSetupController::ChooseAnimal(int32_t id) {
    // Saved before SelectUnlockLogic, because EnableCow reads the index back to pick the model.
    SetLevelno(id);
    EnableSelectionCanvas(false);
    SelectUnlockLogic();
    MoveAway_Player();
}

void AnimalFoodSetupController::SelectCow(int32_t id) {
    ChooseAnimal(id);
    Tern::Analytics::AnalyticsManager::TrackDesignEvent(UnlockItemEvent("unlock_item_"));
}

void AnimalFoodSetupController::SelectCowAd(int32_t id) {
    // Sent when the video is requested, so it counts attempts and not rewards.
    Tern::Analytics::AnalyticsManager::TrackDesignEvent(UnlockItemEvent("unlock_item_by_Ad "));
    EnableSelectionCanvas(false);
    // The result may arrive after the pen is gone, so the callback holds a Ref and tests it.
    engine::Ref<AnimalFoodSetupController> self = this;
    Tern::Monetization::AdManager::ShowRewardedVideo(kRewardPlacement, [self, id](bool rewarded) {
        if (self) self->CowAdResult(id, rewarded);
    });
}

void AnimalFoodSetupController::CowAdResult(int32_t id, bool rewarded) {
    if (!rewarded) {
        // The pen is bought: without its panel it would stay empty for the rest of the run.
        EnableSelectionCanvas(true);
        return;
    }
    engine::Log::Debug("Player receives reward");
    ChooseAnimal(id);
}

void AnimalFoodSetupController::SelectUnlockLogic() {
    // Picks up the flag SetUnlocked saved; SetTriggers then swaps the unlock zone for the trough
    // and the collection spot.
    CheckUnlocking();
    SetTriggers();
    PreUnlockedSettings();
    if (unlockingDependencies) unlockingDependencies->OnUnlockActions();
    AnimateSetup();
}

void AnimalFoodSetupController::AnimateSetup() {
    for (const auto& part : animatingGbs) {
        if (!part) continue;
        for (engine::TweenAnimation* animation : part->GetComponents<engine::TweenAnimation>()) animation->DOPlay();
    }
}

void AnimalFoodSetupController::MoveAway_Player() {
    if (PlayerController::instance && foodCollectTrigger)
        PlayerController::instance->MoveAwayAfterUnlock(foodCollectTrigger->transform()->position());
}

void AnimalFoodSetupController::SetCashAmount(int32_t cash) {
    if (fishCash) fishCash->text = std::to_string(cash);
}
