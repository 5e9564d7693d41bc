/*
 * Feeds a pen animal: bundles come in from a carrier and each portion eaten becomes a product.
 * Contact with a carrier starts DropFood, which adds a portion, while the GiveCowFood loop looks
 * every frame for one to pass to EatNextPortion, whose tween ends by putting a product on the
 * collection spot. Both sides change grassBundles and resourceAvailable together and then save the
 * count. Two flags keep each side to one portion at a time: inProcess is true during a hand-over,
 * while eating is true when the animal is free for the next meal. OnEnable has to find the pen
 * first, because the saved keys contain its id.
 */
#include "game/production/animal_food_trigger.h"

#include <algorithm>

#include "game/carry/guidance.h"
#include "game/carry/stacking_controller.h"
#include "game/core/saved_keys.h"
#include "game/production/all_animal_setups.h"
#include "game/production/animal_food_setup_controller.h"
#include "game/production/animal_script.h"
#include "game/production/food_collect_trigger.h"
#include "game/settings/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"

using engine::GameObject;
using engine::PrefStore;
using engine::Ref;

namespace {

constexpr float kPortionHeight = 0.1f;

void PlayStackSound() {
    if (!AudioManager::instance) return;
    AudioManager::instance->ResetPitch("Stack");
    AudioManager::instance->Play("Stack", 0);
}

}  // namespace

std::string AnimalFoodTrigger::PenId() const { return _animalFoodSetupController ? _animalFoodSetupController->MyId() : ""; }

float AnimalFoodTrigger::timeToFinishFood() const {
    return PrefStore::GetFloat(SavedKeys::TimeKey(gameObject()->name(), PenId()), SavedKeys::kTimeDefault);
}

void AnimalFoodTrigger::SetTimeToFinishFood(float seconds) const {
    PrefStore::SetFloat(SavedKeys::TimeKey(gameObject()->name(), PenId()), seconds);
}

void AnimalFoodTrigger::OnEnable() {
    // Found before anything else here: the animal model and the keys that RestoreTrough reads both
    // depend on the pen.
    _animalFoodSetupController = GetComponentInParent<AnimalFoodSetupController>();
    animalScript = nullptr;
    // Inactive ones too: on the choice the trough wakes before the chosen animal is shown.
    if (_animalFoodSetupController)
        if (GameObject* model = _animalFoodSetupController->GetGow()) animalScript = model->GetComponentInChildren<AnimalScript>(true);
    RestoreTrough();
    // Without this stop, enabling the trough again could leave two feeding loops running on the
    // same portions.
    if (coroutine) StopCoroutine(coroutine);
    coroutine = StartCoroutine(GiveCowFood());
    eating = true;
    if (AllAnimalSetups::instance) AllAnimalSetups::instance->AddGrassTriggerPositions(this);
}

void AnimalFoodTrigger::UpgradeTime() {
    // A saved 0.50 s becomes 0.45 s, while 0.12 s would fall to 0.07 s and is held at 0.1 s. A
    // meal under way keeps its length, since EatNextPortion reads the time once at its start.
    SetTimeToFinishFood(std::max(kFastestFoodSeconds, timeToFinishFood() - kUpgradeStepSeconds));
}

void AnimalFoodTrigger::On_FoodCollectAnimation() { PlayStackSound(); }

void AnimalFoodTrigger::SaveTrough() const { PrefStore::SetInt(SavedKeys::CowFoodSaved(PenId()), resourceAvailable); }

// ---------------------------------------------------------------- the trough

// A portion in the trough, a copy of a grass kind's look beside it, turned as the look is.
GameObject* AnimalFoodTrigger::MakePortion(const GameObject* look) {
    GameObject* portion = engine::Instantiate(look, look->transform()->parent());
    portion->transform()->SetLocalRotation(look->transform()->localRotation());
    return portion;
}

// What was in the trough when the game stopped is there again (the grass is the player's), in the
// look of the first grass kind: which kind each portion was is not kept.
void AnimalFoodTrigger::RestoreTrough() {
    // Only an empty trough is refilled, so a second OnEnable doesn't stack the saved portions on
    // top of those already there.
    if (!grassBundles.empty() || resourceAvailable != 0 || !_animalFoodSetupController) return;
    // The saved count may exceed the capacity: 20 saved with room for 18 restores 18, and the
    // SaveTrough below writes that number back.
    int32_t saved = std::min(PrefStore::GetInt(SavedKeys::CowFoodSaved(PenId()), 0), grassCapacity);
    auto look = std::find_if(foodPrefabs.begin(), foodPrefabs.end(), [](const Ref<GameObject>& p) { return bool(p); });
    if (saved <= 0 || look == foodPrefabs.end()) return;
    for (int32_t i = 0; i < saved; ++i) grassBundles.emplace_back(MakePortion(look->get()));
    resourceAvailable = saved;
    SaveTrough();
}

void AnimalFoodTrigger::OnTriggerStay(engine::Collider* other) {
    auto* carrier = other->gameObject()->GetComponent<StackingController>();
    // This runs on every physics step of the contact, so inProcess is what spaces the bundles out.
    // Grass must be available before its kind is asked for below.
    if (carrier == nullptr || resourceAvailable >= grassCapacity || inProcess || !carrier->IsGrassAvailable()) return;
    // Food this animal does not eat (fish food at a hen, corn at the fish) stays with the carrier.
    if (!HasPortionFor(carrier->GetGrassIndex())) return;
    StartCoroutine(DropFood(carrier, kDropSeconds));
}

bool AnimalFoodTrigger::HasPortionFor(int32_t kind) const {
    // The range is checked before the index is used, and an empty slot in foodPrefabs counts as a
    // kind the animal refuses.
    return kind >= 0 && static_cast<size_t>(kind) < foodPrefabs.size() && foodPrefabs[static_cast<size_t>(kind)];
}

// Indexes foodPrefabs without a check, so the caller must have passed HasPortionFor for the
// carrier's current kind. The portion is counted and saved before the wait: with 17 of 18 in the
// trough the count is 18 at once, and further contacts are turned away while the bundle is still
// on its way.
engine::Routine AnimalFoodTrigger::DropFood(Ref<StackingController> carrier, float delay) {
    int32_t kind = carrier->GetGrassIndex();
    GameObject* portion = MakePortion(foodPrefabs[static_cast<size_t>(kind)].get());
    inProcess = true;
    carrier->RemoveGrassForFood(portion->transform(), delay, portion);
    grassBundles.emplace_back(portion);
    ++resourceAvailable;
    SaveTrough();
    co_await engine::WaitForSecondsRealtime{delay};
    inProcess = false;
    PlayStackSound();
    On_FoodCollectAnimation();
}

void AnimalFoodTrigger::LayOutTrough() {
    for (size_t i = 0; i < grassBundles.size(); ++i) {
        GameObject* portion = grassBundles[i].get();
        if (portion == nullptr) continue;
        portion->SetActive(true);
        engine::Vector3 at = portion->transform()->localPosition();
        // Only the height is set, x and z stay as they are. Portion 0 lies at 0, portion 2 at 0.2.
        // Meals take from the end of the list, which is the top of the pile, so the portions below
        // keep their places.
        portion->transform()->SetLocalPosition({at.x, static_cast<float>(i) * kPortionHeight, at.z});
    }
    int32_t count = static_cast<int32_t>(grassBundles.size());
    if (capacityText) capacityText->text = std::to_string(count) + "/" + std::to_string(grassCapacity);
    if (maxText) maxText->SetActive(count >= grassCapacity);
}

// ---------------------------------------------------------------- eating

void AnimalFoodTrigger::ShowTimer(bool value) {
    if (!timerImage) return;
    if (engine::Transform* parent = timerImage->transform()->parent()) parent->gameObject()->SetActive(value);
}

engine::Routine AnimalFoodTrigger::GiveCowFood() {
    for (;;) {
        FoodCollectTrigger* spot =
            _animalFoodSetupController ? _animalFoodSetupController->foodCollectTrigger.get() : nullptr;
        // Space on the spot is checked before a portion is taken, so with a full spot the grass
        // stays in the trough and the loop simply asks again next frame.
        if (spot != nullptr && spot->IsBottleSpaceAvailable() && eating && !grassBundles.empty()) EatNextPortion();
        co_await engine::NextFrame{};
    }
}

void AnimalFoodTrigger::EatNextPortion() {
    // Closes the gate in GiveCowFood until OnComplete opens it again. Otherwise the next frame
    // would start a second meal over this one.
    eating = false;
    if (timerImage) timerImage->fillAmount = 1;
    ShowTimer(true);
    lastGrassBundle = grassBundles.back();
    grassBundles.pop_back();
    // Read once and used for both the animal's production and the timer, so the two run for the
    // same time even if an upgrade comes in between.
    float seconds = timeToFinishFood();
    if (animalScript) animalScript->StartProduction(seconds);
    // The portion counts as gone from the start of its meal, and the saved number says so too.
    --resourceAvailable;
    SaveTrough();
    if (lastGrassBundle) engine::Destroy(lastGrassBundle.get());
    // The tween's callbacks can outlive the trough. They hold this reference and test it before
    // touching any member.
    Ref<AnimalFoodTrigger> self = this;
    // The timer runs down evenly from full to empty: halfway through the meal the fill is 0.5.
    _anim = engine::Tween::Float(1, 0, seconds, [self](float value) {
                if (self && self->timerImage) self->timerImage->fillAmount = value;
            })
                .SetEase(engine::Ease::Linear)
                .OnStart([] { guidance::EnableOnBoarding("firstFoodDrop", false); })
                .OnComplete([self] {
                    if (!self) return;
                    self->ShowTimer(false);
                    self->eating = true;
                    if (self->_animalFoodSetupController && self->_animalFoodSetupController->foodCollectTrigger)
                        self->_animalFoodSetupController->foodCollectTrigger->AddMilkBottle();
                    guidance::EnableOnBoarding("PickFirstBowl", true);
                });
}
