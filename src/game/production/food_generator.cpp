/*
 * Produces items with one endlessly looping tween: each pass moves blendValue and the fill image
 * from 0 to 1, and its end calls DropOne. DropOne stacks an item under foodParent and stops the
 * loop once the pile is full, while CollectFood hands out the newest item and starts it again. The
 * pile is counted from foodParent's children, so an item leaves it when it is re-parented.
 */
#include "game/production/food_generator.h"

#include "game/carry/product_script.h"
#include "game/production/all_animal_setups.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

using engine::Tween;

void FoodGenerator::Start() {
    if (AllAnimalSetups::instance) AllAnimalSetups::instance->AddFishFoodPositions(this);
    GenerateFood();
}

int32_t FoodGenerator::PileCount() const { return foodParent ? static_cast<int32_t>(foodParent->childCount()) : 0; }

bool FoodGenerator::HasFood() const { return PileCount() > 0; }

void FoodGenerator::GenerateFood() {
    // A running loop is left alone, so collecting an item midway does not lose the progress made.
    if (_generate.IsPlaying()) return;
    blendValue = 0;
    // The callbacks hold a Ref and test it, as the tween may outlast this component.
    engine::Ref<FoodGenerator> self = this;
    _generate = Tween::Float(0, 1, timer, [self](float value) {
                    if (!self) return;
                    self->blendValue = value;
                    if (self->fillImage) self->fillImage->fillAmount = value;
                })
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1)
                    .SetTarget(this)
                    .OnStepComplete([self] {
                        if (self) self->DropOne();
                    });
}

// A pile never grows past maxSize: an item handed out but refused by a full carrier stays on it,
// so the room is checked here, when the item would land.
void FoodGenerator::DropOne() {
    if (!foodPrefab || !foodParent || PileCount() >= maxSize) {
        StopGenerating();
        return;
    }
    engine::Transform* base = dropPosition ? dropPosition.get() : transform();
    // Counted before the new item joins: with two items and a spacing of 0.3, the third lands 0.6
    // above the base.
    engine::Vector3 at = base->position() + engine::Vector3{0, heightDifference * static_cast<float>(PileCount()), 0};
    engine::GameObject* item = engine::Instantiate(foodPrefab.get(), at, foodPrefab->transform()->rotation());
    if (auto* product = item->GetComponent<ProductScript>()) product->levelNo = level;
    item->transform()->SetEulerAngles({0, static_cast<float>(engine::Random::Range(-kTiltRange, kTiltRange)), 0});
    item->transform()->SetParent(foodParent.get());
    blendValue = 0;
    if (fillImage) fillImage->fillAmount = 0;
    // Stops at once, with the image empty, instead of running one more period that could drop
    // nothing.
    if (PileCount() >= maxSize) StopGenerating();
}

engine::GameObject* FoodGenerator::CollectFood() {
    if (!HasFood()) return nullptr;
    engine::GameObject* newest = foodParent->GetChild(foodParent->childCount() - 1)->gameObject();
    GenerateFood();
    return newest;
}

void FoodGenerator::StopGenerating() {
    if (_generate.IsActive()) _generate.Kill();
}
