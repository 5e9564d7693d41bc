/*
 * Runs a spot where products fill fixed slots in order and leave from the end. AddMilkBottle
 * checks for room, then GenerateBottle creates the product, sends it jumping to the slot numbered
 * by counter and saves the new count. A taker reads the newest product through
 * GetItemProductScript and then calls RemoveMilkBottle to release it. The foods list and counter
 * grow and shrink together, and the stored count follows each change.
 */
#include "game/production/food_collect_trigger.h"

#include <algorithm>

#include "game/carry/guidance.h"
#include "game/core/saved_keys.h"
#include "game/production/all_animal_setups.h"
#include "game/production/animal_food_setup_controller.h"
#include "game/selling/truck_manager.h"
#include "game/settings/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/tween/tween.h"

using engine::GameObject;
using engine::PrefStore;

std::string FoodCollectTrigger::SavedKey() const {
    return SavedKeys::CowMilkSaved(_animalFoodSetupController ? _animalFoodSetupController->MyId() : "");
}

int32_t FoodCollectTrigger::AnimalIndex() const { return _animalFoodSetupController ? _animalFoodSetupController->Levelno() : 0; }

void FoodCollectTrigger::SaveCount() const { PrefStore::SetInt(SavedKey(), counter); }

void FoodCollectTrigger::OnEnable() {
    // The pen must be found before RestoreMilks runs, because both the key of the saved count and
    // the choice of product come from it.
    _animalFoodSetupController = GetComponentInParent<AnimalFoodSetupController>();
    RestoreMilks();
    if (AllAnimalSetups::instance) AllAnimalSetups::instance->AddMilkTriggerPositions(this);
}

void FoodCollectTrigger::RestoreMilks() {
    // Clamped to what the spot holds before the loop: a damaged count (2147483647) would otherwise
    // spin once per unit, seconds per spot, while the scene loads.
    int32_t saved = std::clamp(PrefStore::GetInt(SavedKey(), 0), 0, std::max(capacity, 0));
    // Cleared because each product placed below saves the count again. Starting from an empty spot
    // with 3 saved, the store goes 0, 1, 2, 3; if a product cannot be made, it ends at the number
    // really placed.
    PrefStore::SetInt(SavedKey(), 0);
    for (int32_t i = 0; i < saved; ++i) AddMilkBottle();
}

void FoodCollectTrigger::AddMilkBottle() {
    if (!IsBottleSpaceAvailable()) return;
    // Restored products pass through here too, so the guidance step and the first truck are also
    // requested while a saved spot is refilled.
    guidance::EnableOnBoarding("FirstPickMilk", true);
    if (TruckManager::instance) TruckManager::instance->AddFirstTruck();
    GenerateBottle();
}

void FoodCollectTrigger::GenerateBottle() {
    int32_t index = AnimalIndex();
    if (index < 0 || static_cast<size_t>(index) >= foodPrefabs.size() || !foodPrefabs[static_cast<size_t>(index)]) {
        engine::Log::Error("FoodCollectTrigger ", name(), ": no product for animal ", index);
        return;
    }
    // Capacity and the number of slots are authored separately. With a capacity of 20 but 12
    // slots, the thirteenth product finds counter at 12 and is refused, leaving foods, counter and
    // the stored count as they were.
    if (counter < 0 || static_cast<size_t>(counter) >= foodLocations.size() || !foodLocations[static_cast<size_t>(counter)]) {
        engine::Log::Error("FoodCollectTrigger ", name(), ": no slot ", counter, " for a product");
        return;
    }
    engine::Transform* from = instantiatePos ? instantiatePos.get() : transform();
    GameObject* product = engine::Instantiate(foodPrefabs[static_cast<size_t>(index)].get(), from->position(),
                                              from->rotation(), transform()->parent());
    foods.emplace_back(product);
    engine::Transform* t = product->transform();
    engine::Tween::Jump(t, foodLocations[static_cast<size_t>(counter)]->position(), 1, 1, bottleReachingTime)
        .SetEase(engine::Ease::Linear);
    // One full relative turn lasting as long as the jump, so the product lands in the orientation
    // it started with.
    engine::Tween::Rotate(t, engine::Vector3{-360, 0, 0}, bottleReachingTime).SetRelative().SetEase(engine::Ease::Linear);
    // Advanced only after the slot's position has been read for the jump.
    ++counter;
    SaveCount();
    if (auto* item = product->GetComponent<ProductScript>()) item->levelNo = index;
}

ProductScript* FoodCollectTrigger::GetItemProductScript() {
    if (foods.empty()) return nullptr;
    if (AudioManager::instance) AudioManager::instance->Play("bottle", 0);
    return foods.back() ? foods.back()->GetComponent<ProductScript>() : nullptr;
}

void FoodCollectTrigger::RemoveMilkBottle() {
    if (foods.empty()) return;
    guidance::EnableOnBoarding("PickFirstBowl", false);
    guidance::EnableOnBoarding("FirstBowlDeliver", true);
    // Only the list's entry goes; the object is not destroyed, since the taker keeps it.
    foods.pop_back();
    --counter;
    SaveCount();
}

void FoodCollectTrigger::Update() {
    int32_t count = static_cast<int32_t>(foods.size());
    if (capacityText) capacityText->text = std::to_string(count) + "/" + std::to_string(capacity);
    // The same limit as IsBottleSpaceAvailable, so the text shows when AddMilkBottle would turn a
    // product away.
    if (maxText) maxText->SetActive(count >= capacity);
}

void FoodCollectTrigger::OnTriggerStay(engine::Collider* other) {
    // This callback repeats while the player stays, so inTrigger lets the swelling start once per
    // visit. Without it the scale would jump back to 1 on each call.
    if (inTrigger || !other->gameObject()->CompareTag("Player")) return;
    inTrigger = true;
    if (!baseParent) return;
    baseParent->SetLocalScale({1, 1, 1});
    engine::Tween::Scale(baseParent.get(), _scaleUpTarget, kTouchScaleSeconds);
}

void FoodCollectTrigger::OnTriggerExit(engine::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    inTrigger = false;
    if (baseParent) engine::Tween::Scale(baseParent.get(), 1, kTouchScaleSeconds);
}
