#pragma once
// A food generator (a fish pond's feeder): every `timer` seconds it drops one food item on its pile,
// the fill image showing the progress, until the pile holds maxSize; taking an item restarts it.
// Carriers standing in its "foodCollectTrigger" take items like picked-up bundles.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

class FoodGenerator : public engine::Component {
public:
    static constexpr const char* kCollectTag = "foodCollectTrigger";
    static constexpr int kTiltRange = 15;  // an item's heading is drawn from [-15, 15)

    engine::Ref<engine::GameObject> foodPrefab;
    int32_t maxSize = 3;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Transform> dropPosition;     // the pile's base
    engine::Ref<engine::Transform> collectPosition;  // where carriers stand
    float heightDifference = 0.3f;
    float timer = 2;
    float collectTimer = 0.2f;  // authored; no behaviour reads it
    engine::Ref<engine::Transform> foodParent;  // its children are the pile, newest last
    int32_t level = 0;  // the kind given to each item
    float blendValue = 0;

    void Start() override;

    // Starts production unless it runs.
    void GenerateFood();
    // The pile's newest item (still under foodParent; the caller re-parents it), or null.
    engine::GameObject* CollectFood();
    bool HasFood() const;
    void StopGenerating();
    int32_t PileCount() const;
    bool generating() const { return _generate.IsPlaying(); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("foodPrefab", &FoodGenerator::foodPrefab, engine::NotNull());
        v.Field("maxSize", &FoodGenerator::maxSize, engine::AtLeast(1));
        v.Field("fillImage", &FoodGenerator::fillImage);
        v.Field("dropPosition", &FoodGenerator::dropPosition);
        v.Field("collectPosition", &FoodGenerator::collectPosition);
        v.Field("heightDifference", &FoodGenerator::heightDifference);
        v.Field("timer", &FoodGenerator::timer, engine::AtLeast(0.01f));
        v.Field("collectTimer", &FoodGenerator::collectTimer, engine::AtLeast(0));
        v.Field("foodParent", &FoodGenerator::foodParent, engine::NotNull());
        v.Field("level", &FoodGenerator::level);
        v.State("blendValue", &FoodGenerator::blendValue);
    }

private:
    void DropOne();
    engine::Tween _generate;
};
